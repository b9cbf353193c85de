// The program's interface in Russian on a machine whose locale is not (the
// test runs under LANG=C): the engine's own pages, Qt's own texts, and the
// files the program writes keeping their bytes. Its own main makes the
// interface Russian as the program's start does, before the engine starts.

#include "EngineSetup.h"
#include "EngineTestSupport.h"
#include "FileErrorCause.h"
#include "IniFile.h"
#include "InterfaceLanguage.h"
#include "MessageBoxes.h"
#include "PageSetupStore.h"
#include "Registry.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

using namespace vocab;
using namespace vocab::test;

namespace {

// The C library's locale before the interface was made Russian.
std::string cLocaleAtStart;

// The buttons of the box MessageBox shows for `flags`, sorted; the box is
// closed with its Escape button as soon as it is seen.
QStringList buttonsOfBox(unsigned flags)
{
    QStringList buttons;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        look.stop();
        for (const QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(box->standardButtons().testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                    : box->standardButtons().testFlag(QMessageBox::No)   ? QMessageBox::No
                                                                         : QMessageBox::Ok)
            ->click();
    });
    look.start(10);
    MessageBox(QStringLiteral("Вопрос"), QStringLiteral("Vocabulinarum"), flags);
    buttons.sort();
    return buttons;
}

// The text of the page the engine shows now; empty while it has none.
QString shownText(QWebEnginePage *page)
{
    auto text = std::make_shared<std::optional<QString>>();
    page->toPlainText([text](const QString &shown) { *text = shown; });
    waitUntil([&] { return text->has_value(); }, 5000);
    return text->value_or(QString());
}

} // namespace

TEST(RussianInterface, TheProgramsLocaleIsRussianAndTheSystemsIsLeftAsItWas)
{
    ASSERT_NE(QLocale::system().language(), QLocale::Russian) << "the test is meant to run under LANG=C";
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cLocaleAtStart);
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", 1234.5);
    EXPECT_STREQ(number, "1234.50");
}

TEST(RussianInterface, MessageBoxButtonsAreRussian)
{
    const QByteArray log = qgetenv("VOCABULINARUM_MESSAGE_LOG");
    qunsetenv("VOCABULINARUM_MESSAGE_LOG");
    const struct {
        unsigned flags;
        QStringList buttons;
    } cases[] = {
        {MB_YESNO, {QStringLiteral("&Да"), QStringLiteral("&Нет")}},
        {MB_YESNOCANCEL, {QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("Отмена")}},
        {MB_OKCANCEL, {QStringLiteral("OK"), QStringLiteral("Отмена")}},
        {MB_YESCANCELALL, {QStringLiteral("&Все"), QStringLiteral("&Да"), QStringLiteral("Отмена")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(buttonsOfBox(c.flags), c.buttons) << c.flags;
    if (!log.isNull())
        qputenv("VOCABULINARUM_MESSAGE_LOG", log);
}

TEST(RussianInterface, QtsOwnTextsAreRussian)
{
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction *action : menu->actions())
        items << action->text().section(u'\t', 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("&Копировать"))) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("В&ставить"))) << items.join(u'|').toStdString();

    // What a file dialog says a folder is, which Qt's translation lacks.
    QTemporaryDir dir;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));

    // A cause told in Qt's words is still known when Qt says it in Russian.
    QFile folder(dir.path());
    ASSERT_FALSE(folder.open(QIODevice::ReadOnly));
    EXPECT_EQ(FileErrorCause(folder), QStringLiteral("это папка, а не файл")) << folder.errorString().toStdString();
}

TEST(RussianInterface, TheEnginesPageForAMissingFileIsRussian)
{
    QTemporaryDir dir;
    THB browser;
    browser.resize(600, 400);
    browser.show();
    browser.Navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.htm"))).toString());
    QWebEnginePage *page = engineOf(browser).page();
    QString text;
    ASSERT_TRUE(waitUntil(
        [&] {
            text = shownText(page);
            return text.contains(QLatin1String("ERR_FILE_NOT_FOUND"));
        },
        30000))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Не удалось получить доступ к файлу"))) << text.toStdString();
    EXPECT_EQ(page->action(QWebEnginePage::Back)->text(), QStringLiteral("Назад"));
}

// Numbers, dates and names the program writes keep the forms they have in
// any locale: no decimal commas, no grouping, no Russian words.
TEST(RussianInterface, WrittenFilesKeepTheirBytes)
{
    QTemporaryDir dir;
    {
        TIniFile ini(dir.filePath(QStringLiteral("options.ini")));
        ini.WriteInteger(QStringLiteral("size"), QStringLiteral("Width"), 1234567);
        ini.WriteInteger(QStringLiteral("size"), QStringLiteral("Top"), -1500);
        ini.WriteBool(QStringLiteral("options"), QStringLiteral("NoSaveWindow"), true);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("size"), QStringLiteral("Width"), 0), 1234567);
    }
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("options.ini"))),
              QByteArray("[size]\r\nWidth=1234567\r\nTop=-1500\r\n\r\n[options]\r\nNoSaveWindow=1\r\n"));

    qputenv("VOCABULINARUM_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("registry.json"))));
    PageSetupValues setup;
    setup.marginsInches = QMarginsF(0.75, 1234.5, 0.125, 2);
    WritePageSetupValues(setup);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Test"), true));
        registry.WriteInteger(QStringLiteral("Count"), 1234567);
    }
    const QByteArray stored = readBytes(TRegistry::storePath());
    for (const char *form : {"\"0.750000\"", "\"1234.500000\"", "\"0.125000\"", "\"2.000000\"", "1234567"})
        EXPECT_TRUE(stored.contains(form)) << form << "\n" << stored.toStdString();
    EXPECT_EQ(ReadPageSetupValues(), setup);
    qunsetenv("VOCABULINARUM_REGISTRY");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngine();
    QApplication app(argc, argv);
    cLocaleAtStart = std::setlocale(LC_ALL, nullptr);
    UseRussianInterface();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
