// The holder of a value without type, whose answers are the defaults of every other holder.
#include "foundation/text/plain_text.h"
#include "korvan/typed_value.h"

namespace korvan {
namespace {

// Empties the output before it hands back the failure code, so a caller that drops the code finds
// zero or a null pointer, not what the variable held before.
template <class Out>
uint32_t nRefuse(Out& out, uint32_t code) {
    out = {};
    return code;
}

// Lengths in this interface count bytes, not characters: a char16_t text of two units gives 4.
template <class Char>
uint64_t nByteLength(const Char* text) {
    return TextView(text).size() * sizeof(Char);
}

}  // namespace

// Merges flags only: the target keeps its type and its bytes. AssignTypedValue therefore makes the
// target untyped before it calls this.
void CValueHolder::CopyTo(CTypedValue& target) const { target.SetFlags(target.nGetTypeWord() | typeWord_); }

uint32_t CValueHolder::nGetSize(uint64_t& size) const { return nRefuse(size, kValueUntyped); }
uint32_t CValueHolder::nGetAddress(const void*& address) const { return nRefuse(address, kValueUntyped); }
uint32_t CValueHolder::nRead(void*) const { return kValueUntyped; }
uint32_t CValueHolder::nGetDataSize(uint64_t& size) const { return nRefuse(size, kValueUntyped); }
uint32_t CValueHolder::nGetDataAddress(const void*& address) const { return nRefuse(address, kValueUntyped); }
uint32_t CValueHolder::nReadData(void*) const { return kValueUntyped; }

// These three refuse with another code because typed holders inherit them too: such a value has a
// type, but no text to show.
uint32_t CValueHolder::nGetAnsiTextAddress(const char*& text) const { return nRefuse(text, kValueNotSupported); }
uint32_t CValueHolder::nGetWideTextAddress(const char16_t*& text) const { return nRefuse(text, kValueNotSupported); }
uint32_t CValueHolder::nGetCharCount(uint64_t& count) const { return nRefuse(count, kValueNotSupported); }

uint32_t CValueHolder::nSetFromBuffer(const void*, uint64_t) { return kValueUntyped; }
uint32_t CValueHolder::nSetValue(const void*) { return kValueUntyped; }
// By default the length-taking setters end in nSetFromBuffer, so a holder that overrides that one
// method gets them all. nSetValue stands apart, since it is given no length.
uint32_t CValueHolder::nSetBuffer(const void* text, uint64_t length, uint32_t) { return nSetFromBuffer(text, length); }

uint32_t CValueHolder::nSetFromAnsi(const char* text, uint64_t length) { return nSetFromBuffer(text, length); }
uint32_t CValueHolder::nSetFromWide(const char16_t* text, uint64_t length) { return nSetFromBuffer(text, length); }
uint32_t CValueHolder::nSetFromAnsiZ(const char* text) { return nSetFromAnsi(text, nByteLength(text)); }
uint32_t CValueHolder::nSetFromWideZ(const char16_t* text) { return nSetFromWide(text, nByteLength(text)); }

// The code page is dropped here and the bytes go on unconverted; a holder that needs the page must
// override this.
uint32_t CValueHolder::nSetFromAnsiCodePage(uint32_t, const char* text, uint64_t length) {
    return nSetFromAnsi(text, length);
}

uint32_t CValueHolder::nSetFromWideCodePage(uint32_t, const char16_t* text, uint64_t length) {
    return nSetFromWide(text, length);
}

// Goes through the code page form, not nSetFromAnsiZ, so that an override of that form still
// receives the page.
uint32_t CValueHolder::nSetFromAnsiCodePageZ(uint32_t codePage, const char* text) {
    return nSetFromAnsiCodePage(codePage, text, nByteLength(text));
}

uint32_t CValueHolder::nSetFromWideCodePageZ(uint32_t codePage, const char16_t* text) {
    return nSetFromWideCodePage(codePage, text, nByteLength(text));
}

}  // namespace korvan
