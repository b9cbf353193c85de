// A page the component was given as text has no address of its own to show:
// wherever the program shows an address or a title, saves it or hands it to
// the host or to the desktop, it is the base address the page stands at.

#include "BrowserEngineFixture.h"

#include "SimpleMapi.h"
#include "TempDesktop.h"
#include "platform/MailFixtures.h"

#include <QCoreApplication>

using namespace vocab;
using namespace vocab::test;

namespace {

bool named(const QString &text)
{
    return text.contains(PageWriter::SchemeName) || text.contains(QLatin1String("vocab-page="));
}

} // namespace

TEST_F(BrowserEngineTest, AWrittenPagesOwnNameStaysInsideTheProgram)
{
    TempDesktop desktop;
    QStringList titles;
    Emb->OnTitleChange = [&](THB *, const QString &Text) { titles << Text; };
    QStringList hovered;
    Emb->OnStatusTextChange = [&](THB *, const QString &Text) { hovered << Text; };
    // No article page has a title; the engine titles such a page by its address.
    load(QStringLiteral("<p id=text>Без заголовка</p><a id=link href=\"#part\">часть</a>"));
    const QString base = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/').toString();

    ASSERT_TRUE(waitUntil([&] { return titles.contains(base); })) << titles.join(u'|').toStdString();
    EXPECT_EQ(Emb->LocationURL(), base);
    EXPECT_EQ(Emb->LocationName(), base);
    EXPECT_EQ(Emb->Document()->url(), base);
    EXPECT_EQ(script(QStringLiteral("return document.getElementById('link').href;")).toString(), base + QStringLiteral("#part"))
        << "an address read from the page";

    // The link under the mouse, as the status text tells of it.
    ASSERT_TRUE(waitUntilDrawn(*Emb));
    const QRect link = Emb->Doc3()->getElementById(QStringLiteral("link"))->getBoundingClientRect();
    QTest::mouseMove(engineOf(*Emb).DocumentWindow(), link.center());
    ASSERT_TRUE(waitUntil([&] { return hovered.contains(base + QStringLiteral("#part")); })) << hovered.join(u'|').toStdString();

    const QHash<QString, QString> shown = showProperties();
    EXPECT_EQ(shown.value(QStringLiteral("address")), base);
    EXPECT_FALSE(named(shown.value(QStringLiteral("title")))) << shown.value(QStringLiteral("title")).toStdString();

    setSimpleMapiLoader({});
    const auto transport = std::make_shared<CapturingTransport>();
    TransportScope scope(transport);
    Emb->SendURLInMail();
    ASSERT_TRUE(waitUntil([&] { return !transport->sent().empty(); }));
    EXPECT_EQ(transport->sent()[0].mail.subject, base);
    EXPECT_EQ(transport->sent()[0].mail.body, base.toUtf8());

    Emb->CreateDesktopShortcut();
    const QDir folder(desktop.path("home") + QStringLiteral("/Desktop"));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(named(files.first())) << files.first().toStdString();
    const QString entry = QString::fromUtf8(readBytes(folder.filePath(files.first())));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nURL=") + base + u'\n')) << entry.toStdString();
    EXPECT_FALSE(named(entry)) << entry.toStdString();

    for (const QString &title : titles)
        EXPECT_FALSE(named(title)) << title.toStdString();
    for (const QString &text : hovered)
        EXPECT_FALSE(named(text)) << text.toStdString();
}
