/*
 * Opens the help file and links through the shell, and builds mail links. Whenever the target
 * cannot be opened, it shows a plain-text message with the native path or the display URL.
 */
#include "ShellLinks.h"

#include "MessageBoxes.h"
#include "ShellOpen.h"
#include "ShellTexts.h"

#include <QDir>
#include <QFileInfo>

namespace vocab {

QString HelpFilePath(const QString &programDir)
{
    return programDir + QStringLiteral("/ConfigFiles/help.chm");
}

void OpenHelpFile(const QString &programDir)
{
    const QString file = HelpFilePath(programDir);
    // A missing help file gets its own message before the shell is tried.
    if (!QFileInfo(file).isFile()) {
        ShowMessage(texts::HelpFileMissing + QDir::toNativeSeparators(file), Qt::PlainText);
        return;
    }
    if (!ShellOpen(QUrl::fromLocalFile(file)))
        ShowMessage(texts::HelpFileNotOpened + QDir::toNativeSeparators(file), Qt::PlainText);
}

void OpenLink(const QUrl &target)
{
    if (!ShellOpen(target))
        ShowMessage(texts::LinkNotOpened + target.toDisplayString(), Qt::PlainText);
}

QUrl MailLink(const QString &address)
{
    return QUrl(QStringLiteral("mailto:") + address);
}

} // namespace vocab
