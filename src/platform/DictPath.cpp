#include "DictPath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace vocab {

namespace {

// The names of a folder as last read, and what tells that reading from a
// later state of the folder: a name added, removed or renamed in it gives
// it a new time of change.
struct FolderNames {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    QStringList names;
};

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A reading is kept only of a folder last changed a while before it was
// read: a change in the same tick of the clock that stamps the folder
// would leave its time as it was.
constexpr time_t SettledSeconds = 2;
constexpr qsizetype KeptFolders = 256;

std::atomic<DictPath::Clock> clock{nullptr};

std::time_t now()
{
    const DictPath::Clock given = clock.load();
    return given ? given() : std::time(nullptr);
}

std::mutex &namesLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, FolderNames> &keptNames()
{
    static QHash<QString, FolderNames> kept;
    return kept;
}

std::optional<QStringList> readNames(const QString &dir)
{
    DIR *folder = ::opendir(QFile::encodeName(dir).constData());
    if (!folder)
        return std::nullopt;
    QStringList names;
    while (const dirent *entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(folder);
    return names;
}

// The names of `dir` as they stand now. A page over many dictionaries asks
// each for files most of them lack (the whole list of a per-letter one, the
// English letters of a Russian one), so a folder's names are read again only
// when the folder has changed since.
std::optional<QStringList> namesOf(const QString &dir)
{
    // The clock is read before the folder: a change after this moment
    // stamps the folder with a later time than the one it has now.
    const std::time_t looked = now();
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return readNames(dir);
    {
        const std::lock_guard<std::mutex> guard(namesLock());
        const auto it = keptNames().constFind(dir);
        if (it != keptNames().constEnd() && it->dev == st.st_dev && it->ino == st.st_ino && sameTime(it->mtime, st.st_mtim)
            && sameTime(it->ctime, st.st_ctim))
            return it->names;
    }
    std::optional<QStringList> names = readNames(dir);
    if (names && looked - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) >= SettledSeconds) {
        const std::lock_guard<std::mutex> guard(namesLock());
        QHash<QString, FolderNames> &kept = keptNames();
        if (kept.size() >= KeptFolders)
            kept.clear();
        kept.insert(dir, {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, *names});
    }
    return names;
}

// The entry of `dir` that stands for `name`: the exact name first, so that a
// folder made with the expected case costs no listing. Otherwise the names
// of the folder are looked through as they stand, without looking at each
// entry; of names that differ only in case, the first in the order of their
// code units is taken.
QString findEntry(const QString &dir, const QString &name)
{
    const QString exact = dir + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const std::optional<QStringList> names = namesOf(dir);
    if (!names)
        return {};
    const QString *found = nullptr;
    for (const QString &candidate : *names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 && (!found || candidate < *found))
            found = &candidate;
    }
    return found ? dir + u'/' + *found : QString();
}

bool plainParts(const QStringList &parts)
{
    return std::none_of(parts.begin(), parts.end(), [](const QString &part) { return part.isEmpty() || part == u"." || part == u".."; });
}

// Each part by its name on disk, one folder after the other.
QString walk(const QString &root, const QStringList &parts)
{
    QString path = root;
    for (const QString &part : parts) {
        path = findEntry(path, part);
        if (path.isEmpty())
            return {};
    }
    return path;
}

} // namespace

QString DictPath::find(const QString &root, const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    if (!plainParts(parts))
        return {};
    // Where the path stands under its exact names, every part of it does,
    // and each would be taken by that name: one look at the whole path.
    const QString exact = root + u'/' + relative;
    if (QFileInfo::exists(exact))
        return exact;
    return walk(root, parts);
}

QString DictPath::findFile(const QString &root, const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    if (!plainParts(parts))
        return {};
    const QString exact = root + u'/' + relative;
    struct stat st;
    if (::stat(QFile::encodeName(exact).constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? exact : QString();
    const QString path = walk(root, parts);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool DictPath::fileExists(const QString &root, const QString &relative)
{
    return !findFile(root, relative).isEmpty();
}

void DictPath::SetClock(Clock given)
{
    clock.store(given);
}

bool DictPath::isSafeName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

} // namespace vocab
