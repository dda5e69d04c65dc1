// The numbered pieces of information that an error carries besides its texts.
#pragma once

#include <cstdint>

namespace korvan {

class CWideString;

enum eErrorInfoItem : uint32_t {
    EIT_NONE = 0,
    EIT_SRCFILE = 1,
    EIT_DSTFILE = 2,
    EIT_USERNAME = 3,
    EIT_HELPFILE = 4,
    EIT_PATHKVD = 5,
    EIT_LOGICALTABLENAME = 6,
    EIT_ITEMNAME = 7,
    EIT_PATHFIC = 8,
    EIT_PATHNDX = 9,
    EIT_PATHMMO = 10,
    EIT_LINKNAME = 11,
    EIT_RECNUM = 12,
    EIT_ODBCCODE = 13,
    EIT_ODBCDESCRIPTION = 14,
    EIT_BASECODE = 15,
    EIT_NATIVECODE = 16,
    EIT_ADOCODE = 17,
    EIT_BASEMESSAGE = 18,
    EIT_NATIVEMESSAGE = 19,
    EIT_ADOMESSAGE = 20,
    EIT_DATAACCESS = 21,
    EIT_INFOCLIENT = 22,
    EIT_INFOSERVEUR = 23,
    EIT_PILEKL = 24,
    EIT_DATEHEURE = 25,
    EIT_LOCKINFO = 26,
    EIT_CORRIGE_ETAT = 27,
    EIT_INFOCS = 28,
    EIT_POINTER = 29,
    EIT_XINFO = 30,
    EIT_COMPOSANT = 31,
    EIT_SERVEURCS = 32,
    EIT_PILEC = 33,
    EIT_HLOCKTIME = 36,
    EIT_HCNXID = 37,
    EIT_EXCEPTIONDOTNET = 38,
    EIT_POSITION_ERREUR = 39,
    EIT_EXCEPTION_CLASS_NAME = 40,
    EIT_TYPE_KVFILE = 41,
    EIT_IDCODE = 42,
    EIT_EXCEPTIONJAVA = 43,
    EIT_CODEHTTP = 44,
    EIT_THREAD = 45,
    EIT_PATHFIC_LIST = 46,
    EIT_MOD_INTERNAL = 47,
};

/// What an item holds, which its number decides.
enum class ErrorItemKind { Ignored, Text, Number32, Number64, SharedObject, HandlerObject, Pointer };

ErrorItemKind nErrorItemKind(eErrorInfoItem id) noexcept;

/// An exception of another language's runtime, counted in the manner of COM.
class IErrorHandlerObject {
public:
    virtual void Reserved0() {}
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IErrorHandlerObject() = default;
};

struct ErrorItem {
    eErrorInfoItem id = EIT_NONE;
    int64_t number = 0;       ///< a 32-bit number is held with its sign
    void* pointer = nullptr;  ///< the text, the object or the pointer

    const char16_t* text() const { return static_cast<const char16_t*>(pointer); }
};

/// The item's line in an error's full text. Empty for an item that has none, or that a short dump leaves out.
void FormatErrorItem(const ErrorItem& item, CWideString& line, bool shortDump);

}  // namespace korvan
