/*
 * Keeps what each kind of cursor turned out to be capable of, and puts cursor settings into words.
 * The table is filled with every combination when it is made, and Record later writes the observed
 * capabilities into the one entry that fits. The name functions serve FormatCursorSettings and
 * accept any number.
 */
#include "oledb/connection/cursor_settings.h"

namespace korvan {

using namespace ado;

CCapabilityTable::CCapabilityTable() {
    // The iterator is not checked, so the three loops must yield just as many entries as the array
    // holds: 3 * 2 * 4 = 24. Pessimistic, client and static lands at 1 * 8 + 1 * 4 + 1 = 13.
    // Capabilities start as kCapabilitiesUnknown.
    auto entry = entries_.begin();
    for (const auto lockType : {adLockReadOnly, adLockPessimistic, adLockOptimistic}) {
        for (const auto location : {adUseServer, adUseClient}) {
            for (const auto cursorType : {adOpenKeyset, adOpenStatic, adOpenDynamic, adOpenForwardOnly}) {
                *entry++ = {lockType, location, cursorType};
            }
        }
    }
}

void CCapabilityTable::Record(const CCursorSettings& settings) {
    // What has no entry of its own counts as optimistic, on the server, and static.
    const bool ownLock = settings.lockType == adLockReadOnly || settings.lockType == adLockPessimistic;
    // This relies on the numbers running from adOpenForwardOnly (0) to adOpenStatic (3);
    // adOpenUnspecified (-1) falls outside.
    const bool ownType = settings.cursorType >= adOpenForwardOnly && settings.cursorType <= adOpenStatic;
    for (CCursorSettings& entry : entries_) {
        if (entry.lockType == (ownLock ? settings.lockType : adLockOptimistic) &&
            entry.location == (settings.location == adUseClient ? adUseClient : adUseServer) &&
            entry.cursorType == (ownType ? settings.cursorType : adOpenStatic)) {
            // Settings of adLockBatchOptimistic, adUseNone and adOpenUnspecified end up in the
            // entry for optimistic, server and static. A later record for the same entry replaces
            // the earlier one.
            entry.capabilities = settings.capabilities;
        }
    }
}

std::u16string_view LockTypeName(LockTypeEnum type) {
    switch (type) {
        case adLockUnspecified: return u"adLockUnspecified";
        case adLockReadOnly: return u"adLockReadOnly";
        case adLockPessimistic: return u"adLockPessimistic";
        case adLockOptimistic: return u"adLockOptimistic";
        case adLockBatchOptimistic: return u"adLockBatchOptimistic";
    }
    // Reached by a number outside the enumeration.
    return u"Unknown";
}

std::u16string_view CursorTypeName(CursorTypeEnum type) {
    switch (type) {
        case adOpenUnspecified: return u"adOpenUnspecified";
        case adOpenForwardOnly: return u"adOpenForwardOnly";
        case adOpenKeyset: return u"adOpenKeyset";
        case adOpenDynamic: return u"adOpenDynamic";
        case adOpenStatic: return u"adOpenStatic";
    }
    return u"Unknown";
}

std::u16string_view CursorLocationName(CursorLocationEnum location) {
    switch (location) {
        case adUseNone: return u"adUseNone";
        case adUseServer: return u"adUseServer";
        case adUseClient: return u"adUseClient";
    }
    return u"Unknown";
}

CWideString FormatCursorSettings(const CCursorSettings& settings) {
    return ConstructFormattedString(u"LockType = <%s>, Location = <%s>, Type = <%s>, Capacities = <%x>",
                                    LockTypeName(settings.lockType), CursorLocationName(settings.location),
                                    CursorTypeName(settings.cursorType), settings.capabilities);
}

}  // namespace korvan
