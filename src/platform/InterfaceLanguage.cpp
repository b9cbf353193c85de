#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace vocab {

namespace {

// Texts that stand beside Qt's standard ones and so speak their language:
// English while Qt's are, Russian with them. The program's own, and those
// of Qt's that its Russian translation lacks.
class OwnTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Text {
            const char *context;
            const char *source;
            const char16_t *russian;
        };
        static constexpr Text Texts[] = {
            // A box's button for "this and every one to come", beside Qt's Yes and Cancel.
            {"vocab::MessageBox", "&All", u"&Все"},
            // The kinds of entry a file dialog lists.
            {"QAbstractFileIconProvider", "Folder", u"Папка"},
            {"QAbstractFileIconProvider", "Drive", u"Диск"},
            {"QAbstractFileIconProvider", "Unknown", u"Неизвестно"},
        };
        if (!context || !sourceText)
            return {};
        for (const Text &text : Texts)
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf16(text.russian);
        return {};
    }
    bool isEmpty() const override { return false; }
};

// Qt's translations of the modules whose texts the program shows.
constexpr const char *QtModules[] = {"qtbase", "qtwebengine"};

} // namespace

QLocale InterfaceLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

void UseRussianInterface()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QLocale::setDefault(InterfaceLocale());

    QCoreApplication *app = QCoreApplication::instance();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *module : QtModules) {
        auto *translator = new QTranslator(app);
        if (translator->load(QLatin1String(module) + QLatin1String("_ru"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    QCoreApplication::installTranslator(new OwnTexts(app));
}

} // namespace vocab
