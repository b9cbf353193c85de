#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace vocab {

namespace {

// Texts of the program's own that stand beside Qt's standard ones and so
// speak their language: English while Qt's are, Russian with them.
class OwnTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A box's button for "this and every one to come", beside Qt's Yes and Cancel.
        if (context && sourceText && std::strcmp(context, "vocab::MessageBox") == 0 && std::strcmp(sourceText, "&All") == 0)
            return QStringLiteral("&Все");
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
