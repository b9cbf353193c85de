#pragma once

// The text of the pages the program wrote, held for as long as the history
// may come back to them, in the UTF-8 the engine is served. What is held
// has a bound in bytes: past it the oldest pages go first, never those the
// caller pins (the page shown and the one on its way), whatever their size.

#include <QByteArray>
#include <QSet>
#include <QtGlobal>

#include <map>

namespace vocab {

class HeldPages {
public:
    // Enough for the engine's whole history of long articles; short ones
    // take a few kilobytes each.
    static constexpr qsizetype DefaultLimitBytes = 64 * 1024 * 1024;

    void put(quint64 page, QByteArray html);
    // The page's text, or null when it is not held.
    const QByteArray *find(quint64 page) const;
    // Lets go of every page outside `reachable` but the `pinned` ones.
    void keepOnly(const QSet<quint64> &reachable, const QSet<quint64> &pinned);
    // Lets go of the oldest pages but the `pinned` ones while more than the
    // bound is held.
    void keepWithinLimit(const QSet<quint64> &pinned);

    qsizetype bytes() const { return m_bytes; }
    qsizetype count() const { return qsizetype(m_pages.size()); }
    qsizetype limit() const { return m_limit; }
    void setLimit(qsizetype bytes) { m_limit = bytes; }

private:
    void erase(std::map<quint64, QByteArray>::iterator it);

    // Pages are named in the order they were written: the first is the oldest.
    std::map<quint64, QByteArray> m_pages;
    qsizetype m_bytes = 0;
    qsizetype m_limit = DefaultLimitBytes;
};

} // namespace vocab
