/*
 * Supplies the fixed label texts for the lines that describe a connection or a query in an error.
 * A table pairs each label with a message id and a built-in text, and its row number is the
 * label's enum value. The first request fills the whole array, taking the built-in text wherever
 * the message lookup fails. Later requests only index that array, and the views they return point
 * into the object, so they must not outlive it.
 */
#include "host/driver/diagnostic_labels.h"

#include "foundation/errors/messages.h"

namespace korvan {
namespace {

struct LabelSource {
    MessageId message;
    std::u16string_view builtIn;
};

/// In the order of DiagnosticLabel.
constexpr LabelSource kLabelSources[] = {
    {MessageId::LabelQueryText, u"Texte de la requête :"},
    {MessageId::LabelParameterCount, u"Nombre de paramètres :"},
    {MessageId::LabelParameter, u"Paramètre :"},
    {MessageId::LabelHostType, u"Type K-Langage"},
    {MessageId::LabelAdoType, u"Type ADO"},
    {MessageId::LabelValue, u"Valeur"},
    {MessageId::LabelValueNotText, u"Echec de la conversion de la valeur en texte."},
    {MessageId::LabelParameterBinding, u"Informations de bind des paramètres :"},
    {MessageId::LabelConnectionParameters, u"Connexion parameters : "},
    {MessageId::LabelDataSource, u"DataSource : "},
    {MessageId::LabelProvider, u"Provider : "},
    {MessageId::LabelUser, u"Utilisateur : "},
    {MessageId::LabelDatabase, u"Database : "},
    {MessageId::LabelConnectionTimeout, u"Connexion Timeout : "},
    {MessageId::LabelCommandTimeout, u"Command Timeout : "},
    {MessageId::LabelLockTimeout, u"Lock Timeout : "},
    {MessageId::LabelCursorLocation, u"Cursor Position : "},
    {MessageId::LabelUnicode, u"Unicode actived : "},
    {MessageId::LabelLockTag, u"Lock Tag : "},
    {MessageId::LabelLockMode, u"Lock mode : "},
    {MessageId::LabelDateFormat, u"DF5 compatible Date Format : "},
    {MessageId::LabelCharset, u"Charset : "},
    {MessageId::LabelHostCodePage, u"KL Page Code : "},
    {MessageId::LabelConnectionCodePage, u"Connexion Page Code: "},
    {MessageId::LabelNativeLibrary, u"Native Library : "},
};

}  // namespace

std::u16string_view CDiagnosticLabels::pGetLabel(DiagnosticLabel label) {
    // The first label doubles as the "loaded" flag. Loading appends a blank to it, so it is not
    // empty afterwards even if its message is, and the load runs once.
    if (labels_.front().empty()) LoadDiagnosticLabels();
    return labels_[static_cast<size_t>(label)];
}

void CDiagnosticLabels::LoadDiagnosticLabels() {
    // Catches a missing or surplus row, but not two rows in the wrong order.
    static_assert(std::size(kLabelSources) == kCount);
    for (size_t i = 0; i < kCount; ++i) {
        if (!bLookupMessage(kLabelSources[i].message, labels_[i])) labels_[i] = kLabelSources[i].builtIn;
        labels_[i] += u' ';
    }
}

}  // namespace korvan
