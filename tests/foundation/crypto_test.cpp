/*
 * Checks the SHA hashes against known digests, the random byte sources for a complete and changing
 * result, and the text form of GUIDs. DigestOf drives a hash through Update and Final and returns
 * lower-case hex, so the expected values can stand in a table as text.
 */
#include <array>
#include <string>

#include "foundation/crypto/guid_text.h"
#include "foundation/crypto/random_bytes.h"
#include "foundation/crypto/sha_hash.h"
#include "foundation/text/host_string.h"
#include "platform/system_random.h"
#include "platform/wide_printf.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

/// Feeds the message in pieces that do not line up with the blocks.
std::u16string DigestOf(CShaHash& hash, std::string_view message) {
    // A message of 112 bytes goes in as 50, 50 and 12. An empty one makes no Update call, so Final
    // must also work on a fresh hash.
    for (size_t start = 0; start < message.size(); start += 50) {
        const std::string_view piece = message.substr(start, 50);
        hash.Update({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()});
    }
    std::vector<uint8_t> digest(hash.nGetDigestSize());
    hash.Final(digest);
    std::u16string text;
    // The two-digit width keeps leading zeros; without it the byte 0x01 would add one character
    // and shift the rest.
    for (uint8_t byte : digest) text += FormatWide(u"%02x", byte);
    return text;
}

TEST(ShaHash, MatchesThePublishedVectors) {
    // Each of these leaves no room for the length in its block.
    const std::string_view k56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // SHA-512 works in blocks of 128 bytes. These 112 bytes, the end mark and a 16-byte length
    // make 129, so the padding spills into a second block.
    const std::string_view k112 =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
        "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
    // In the DoubleSha256 row the expected value is the SHA-256 of the 32-byte SHA-256 digest of
    // the message.
    const struct {
        ShaVariant variant;
        std::string_view message;
        std::u16string_view digest;
    } cases[] = {
        {ShaVariant::Sha1, "abc", u"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {ShaVariant::Sha1, k56, u"84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {ShaVariant::Sha256, "", u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {ShaVariant::Sha256, "abc", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {ShaVariant::Sha256, k56, u"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {ShaVariant::Sha256, k112, u"cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {ShaVariant::Sha384, "abc",
         u"cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
         u"8086072ba1e7cc2358baeca134c825a7"},
        {ShaVariant::Sha512, "abc",
         u"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         u"2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {ShaVariant::Sha512, k112,
         u"8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         u"501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
        {ShaVariant::DoubleSha256, "abc", u"4f8b42c22dd3729b519ba6f68d2da7cc5b2d606d05daed5ad5128cc03e6c6358"},
    };
    for (const auto& c : cases) {
        CShaHash hash(c.variant);
        EXPECT_EQ(DigestOf(hash, c.message), c.digest);
        EXPECT_EQ(DigestOf(hash, c.message), c.digest) << "a finished hash starts afresh";
    }
}

TEST(RandomBytes, EverySourceFillsTheWholeBufferAnew) {
    using Source = bool (*)(std::span<uint8_t>);
    for (Source source : std::initializer_list<Source>{bRandomFromCng, bRandomFromCryptoApi, bRandomFromSeed}) {
        std::array<uint8_t, 40> first{}, second{};
        ASSERT_TRUE(source(first) && source(second));
        // Comparing the last 8 of 40 bytes catches a source that stops early: both tails would
        // still be zero and equal.
        EXPECT_FALSE(std::equal(first.end() - 8, first.end(), second.end() - 8));
    }
}

using GuidText = RuntimeTest;

TEST_F(GuidText, IsInMemoryOrder) {
    uint8_t guid[kGuidSize];
    for (size_t i = 0; i < kGuidSize; ++i) guid[i] = 0x11 * i;
    CHostString braced;
    GuidToBracedString(guid, braced);
    // The bytes run from 00 to FF as they lie in memory. The usual Windows text would swap the
    // first three fields and begin with 33221100.
    EXPECT_EQ(braced.view(), u"{00112233-4455-6677-8899-aabbccddeeff}");
}

TEST_F(GuidText, OfARandomGuidShowsVersionAndVariant) {
    for (int i = 0; i < 16; ++i) {
        uint8_t guid[kGuidSize];
        char16_t text[kGuidTextLength + 1];
        MakeRandomGuid(guid);
        GuidToText(guid, text);
        // In the form without braces, index 14 is the version digit and index 19 carries the
        // variant, whose top bits 10 allow 8, 9, a or b. Sixteen rounds make it unlikely that an
        // unset field passes by chance.
        EXPECT_EQ(text[14], u'4');
        EXPECT_NE(std::u16string_view(u"89ab").find(text[19]), std::u16string_view::npos);
    }
}

}  // namespace
}  // namespace korvan
