/*
 * Fills a buffer with random bytes from the Linux kernel, either by getrandom or by reading
 * /dev/urandom, through one shared loop that goes on until the buffer is full, as both sources may
 * deliver less than was asked.
 */
#include "platform/system_random.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace korvan {
namespace {

template <class Read>
bool bFill(std::span<uint8_t> buffer, Read read) {
    while (!buffer.empty()) {
        const ssize_t count = read(buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        // A count of 0 is a failure as well, or the loop would not end.
        if (count <= 0) return false;
        buffer = buffer.subspan(count);
    }
    return true;
}

}  // namespace

bool bRandomFromCng(std::span<uint8_t> buffer) noexcept {
    return bFill(buffer, [](void* bytes, size_t size) { return getrandom(bytes, size, 0); });
}

bool bRandomFromCryptoApi(std::span<uint8_t> buffer) noexcept {
    const int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (device < 0) return false;
    const bool filled = bFill(buffer, [&](void* bytes, size_t size) { return read(device, bytes, size); });
    close(device);
    return filled;
}

}  // namespace korvan
