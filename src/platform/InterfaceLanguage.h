#pragma once

// The program speaks Russian on every machine. Its own texts are written in
// Russian; the texts that come from Qt and from the web engine follow the
// program's locale, which is Russian whatever the system's.

#include <QLocale>

namespace vocab {

// The locale of the program's interface: Russian as written in Russia.
QLocale InterfaceLocale();

// Makes the interface Russian:
// - the default locale becomes InterfaceLocale(). The web engine reads it
//   once, when it starts, for its own pages (a file or a site not reached),
//   menus and dialogs; Qt's widgets show numbers and dates by it.
// - the Russian translations of Qt's own texts (the standard buttons, the
//   file and print dialogs, the text fields' menus, the engine's dialogs)
//   that come with the system's Qt are installed, with the few texts of the
//   program's own that stand among them. Without those files Qt's texts stay
//   English and nothing else changes.
// Call it once the application object exists and before the first browser
// control is made; later calls change nothing.
//
// Nothing the program writes depends on it: numbers go into files through
// QString::number and the C locale, the C library's locale stays as the
// system set it, and headwords are ordered by a fixed collation of their own.
void UseRussianInterface();

} // namespace vocab
