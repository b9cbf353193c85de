#pragma once

#include <QString>

#include <ctime>

namespace vocab {

// Paths inside the dictionary folders. Those folders were made on a file
// system that ignores letter case, so their files may be named `Base/101.OGL`
// where the program asks for `base/101.ogl`.
namespace DictPath {

// The path on disk of `relative` (components joined by "/") under `root`, each
// component taken by its exact name when that exists and otherwise by the first
// entry of its folder, in name order, that equals it without regard to letter
// case. `root` itself is taken as it stands. Empty when some component is
// missing or `relative` holds an empty, "." or ".." component.
QString find(const QString &root, const QString &relative);

// The path of the regular file `find` locates, or empty. A file under its
// exact name costs one look at its path.
QString findFile(const QString &root, const QString &relative);
// Whether `find` locates a regular file.
bool fileExists(const QString &root, const QString &relative);

// The clock, in seconds since the epoch, that tells whether a folder was
// last changed long enough ago for its names to be kept (nullptr: the
// system's). Tests move it on, so that the names of folders just made are kept.
using Clock = std::time_t (*)();
void SetClock(Clock clock);

// Whether a name taken from a configuration or dictionary file may stand for
// one folder or file inside the dictionary tree: not empty, not "." nor "..",
// no path separator ("/" or "\\"), no NUL character. Anything else could point
// outside the dictionary's own folder; two dots inside a name ("Dict..v2") are
// only a name.
bool isSafeName(const QString &name);

} // namespace DictPath

} // namespace vocab
