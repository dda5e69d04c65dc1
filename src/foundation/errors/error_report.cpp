// The full text of an error, which is what the host finally shows.
#include "foundation/errors/error.h"
#include "foundation/errors/error_texts.h"
#include "foundation/errors/messages.h"
#include "foundation/module_info.h"
#include "foundation/text/wide_string.h"

namespace korvan {
namespace {

/// The states that only the runtime sets, by the line that shows them.
constexpr struct {
    // Both ends belong to the range, and a single state has the same number twice.
    uint32_t first, last;
    MessageId line;
} kRuntimeStates[] = {
    {0x10001, 0x10006, MessageId::ReportStateException},
    {0x20001, 0x20001, MessageId::ReportStateException},
    {0x40000004, 0x40000004, MessageId::ReportStateFatal},
    {0x40000008, 0x40000008, MessageId::ReportStateFatal},
};

MessageId nStateLine(ErrorLevel state) {
    switch (state) {
        case ErrorLevel::Clear: return MessageId::ReportStateClear;
        case ErrorLevel::Recoverable: return MessageId::ReportStateRecoverable;
        case ErrorLevel::Fatal: return MessageId::ReportStateFatal;
    }
    // A state can hold a number that has no enumerator, so the rest is compared as plain numbers:
    // 0x10003 falls in the first range and gives the exception line, while 0x10007 is in none and
    // gives ReportStateOther.
    const auto number = static_cast<uint32_t>(state);
    for (const auto& [first, last, line] : kRuntimeStates) {
        if (number >= first && number <= last) return line;
    }
    return MessageId::ReportStateOther;
}

CWideString MessageText(MessageId id, const MessageArgs& args) {
    CWideString text;
    bFormatMessage(id, text, args);
    return text;
}

/// Writes the sections in groups, with an empty line between a group and the next one that has something to say.
class CReportWriter {
public:
    CReportWriter(const CXError& error, Flags<ErrorText> flags) : error_(error), flags_(flags) {}

    CWideString Write() {
        for (auto group : {&CReportWriter::WriteContext, &CReportWriter::WriteMessage, &CReportWriter::WriteCodes,
                           &CReportWriter::WriteSystemError, &CReportWriter::WriteModule, &CReportWriter::WriteInfo,
                           &CReportWriter::WriteItems, &CReportWriter::WriteSubErrors}) {
            // Only notes that an empty line is due; Put writes it with the group's first text. A
            // group that stays silent thus leaves no gap, and two silent groups in a row do not
            // add up to two empty lines.
            gapDue_ = !text_.empty() && !flags_.has(ErrorText::Short);
            (this->*group)();
        }
        // The text is moved out of the member, so a writer serves for one report.
        return std::move(text_);
    }

private:
    void WriteContext() {
        // A missing context is passed over without a line, whatever OmitMissing says. Name and
        // text are independent, and either one is enough for the heading.
        if (!flags_.has(ErrorText::Context) || (!error_.contextText && !error_.contextName)) return;
        Line(MessageId::ReportContext);
        if (error_.contextName) {
            // The brackets are part of the detail, so that a name without one is not followed by
            // an empty pair.
            const CWideString detail =
                TextView(error_.contextDetail).empty() ? u"" : ConstructFormattedString(u" (%s)", error_.contextDetail);
            // Both messages get the same arguments; kNoContextLine selects the one for a context
            // without a line number.
            Line(error_.contextLine == kNoContextLine ? MessageId::ReportContextName : MessageId::ReportContextLine,
                 {error_.contextName, detail, error_.contextLine});
        }
        if (error_.contextText) Line(MessageId::ReportContextText, {error_.contextText, error_.contextNumber});
    }

    void WriteMessage() {
        if (!flags_.has(ErrorText::Message)) return;
        if (!*error_.pGetMessage()) return Missing(MessageId::ReportNoMessage);
        if (!flags_.has(ErrorText::NoMessageHeading)) Line(MessageId::ReportMessage);
        // The message cannot be null here, because pGetMessage turns null into an empty text and
        // that case has already returned.
        Line(error_.message);
    }

    void WriteCodes() {
        if (flags_.has(ErrorText::Code)) Line(MessageId::ReportCode, {error_.code});
        if (flags_.has(ErrorText::State)) Line(nStateLine(error_.state), {error_.state});
        // Code and state are shown even when they are 0, but an extra code of 0 counts as missing
        // and disappears with OmitMissing.
        if (flags_.has(ErrorText::ExtraCode) && (error_.extraCode != 0 || !flags_.has(ErrorText::OmitMissing))) {
            Line(MessageId::ReportExtraCode, {error_.extraCode});
        }
    }

    void WriteSystemError() {
        if (flags_.has(ErrorText::SystemCode)) {
            // No return after a missing code: the setters that take a text leave the code at 0, so
            // the text below may still be there.
            error_.systemCode ? Line(MessageId::ReportSystemCode, {error_.systemCode})
                              : Missing(MessageId::ReportNoSystemCode);
        }
        if (!flags_.has(ErrorText::SystemText)) return;
        if (!*error_.pGetSystemErrorText()) return Missing(MessageId::ReportNoSystemText);
        Line(MessageId::ReportSystemText);
        // The system's texts bring their own line end.
        Put(error_.systemText);
    }

    void WriteModule() {
        if (!flags_.has(ErrorText::Module)) return;
        if (!error_.moduleFile) return Missing(MessageId::ReportNoModule);
        Line(MessageId::ReportModule, {error_.moduleFile, CWideString(kBuildVersion) + u" - " + error_.moduleVersion});
    }

    void WriteInfo() {
        if (!flags_.has(ErrorText::Info)) return;
        if (!*error_.pGetInfo()) return Missing(MessageId::ReportNoInfo);
        gapDue_ = true;
        Line(MessageId::ReportInfo);
        Line(error_.info);
    }

    void WriteItems() {
        if (!flags_.has(ErrorText::Items)) return;
        if (error_.nGetItemCount() == 0) return Missing(MessageId::ReportNoItems);
        const bool shortDump = flags_.has(ErrorText::Short);
        if (!shortDump) Line(MessageId::ReportItems);
        CWideString line;
        for (size_t i = 0; i < error_.nGetItemCount(); ++i) {
            FormatErrorItem(error_.GetItemAt(i), line, shortDump);
            // Plain pointers have no line, nor do empty texts or, in a short report, the bulky
            // items. They are skipped so that they leave no blank line.
            if (!line.empty()) Line(line);
        }
    }

    void WriteSubErrors() {
        if (!flags_.has(ErrorText::SubErrors)) return;
        for (size_t i = 0; i < error_.nGetSubErrorCount(); ++i) {
            Put(u"\r\n----- " + MessageText(MessageId::ReportSubError, {i + 1}) + u" -----\r\n\r\n");
            // Each sub-error writes a full report of its own with the same sections, and so brings
            // in its own sub-errors at any depth. Message is added to the flags, so a sub-error is
            // never listed without its message section.
            Line(error_.pGetSubError(i)->GetFullText(flags_.with(ErrorText::Message)));
        }
    }

    void Put(std::u16string_view text) {
        // The exchange takes the gap back as it is written, so only the first text of a group gets
        // it.
        if (std::exchange(gapDue_, false)) text_ += kErrorLineEnd;
        text_ += text;
    }

    void Line(std::u16string_view text) {
        Put(text);
        text_ += kErrorLineEnd;
    }

    void Line(MessageId id, const MessageArgs& args = {}) { Line(MessageText(id, args)); }

    // When the line is omitted, Put is not reached and a gap that is due stays unwritten.
    void Missing(MessageId id) {
        if (!flags_.has(ErrorText::OmitMissing)) Line(id);
    }

    const CXError& error_;
    const Flags<ErrorText> flags_;
    CWideString text_;
    bool gapDue_ = false;
};

}  // namespace

// The report is built apart and then appended, so what `text` already holds does not count as an
// earlier group and causes no empty line in front.
void CXError::BuildFullText(CWideString& text, Flags<ErrorText> flags) const { text += GetFullText(flags); }

CWideString CXError::GetFullText(Flags<ErrorText> flags) const { return CReportWriter(*this, flags).Write(); }

}  // namespace korvan
