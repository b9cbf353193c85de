/*
 * Holds each written page's HTML in a map ordered by page name, with a byte total that put adds to
 * and erase subtracts from. Both keep calls take the next iterator before erasing, since erase
 * invalidates the current one; keepWithinLimit walks from the lowest name and stops once the total
 * fits.
 */
#include "HeldPages.h"

namespace vocab {

void HeldPages::put(quint64 page, QByteArray html)
{
    // A page written again replaces its old text; erasing it first keeps m_bytes counting only
    // what is held.
    const auto it = m_pages.find(page);
    if (it != m_pages.end())
        erase(it);
    m_bytes += html.size();
    m_pages.emplace(page, std::move(html));
}

const QByteArray *HeldPages::find(quint64 page) const
{
    const auto it = m_pages.find(page);
    return it == m_pages.end() ? nullptr : &it->second;
}

void HeldPages::keepOnly(const QSet<quint64> &reachable, const QSet<quint64> &pinned)
{
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        const auto next = std::next(it);
        if (!reachable.contains(it->first) && !pinned.contains(it->first))
            erase(it);
        it = next;
    }
}

void HeldPages::keepWithinLimit(const QSet<quint64> &pinned)
{
    for (auto it = m_pages.begin(); it != m_pages.end() && m_bytes > m_limit;) {
        const auto next = std::next(it);
        if (!pinned.contains(it->first))
            erase(it);
        it = next;
    }
}

void HeldPages::erase(std::map<quint64, QByteArray>::iterator it)
{
    m_bytes -= it->second.size();
    m_pages.erase(it);
}

} // namespace vocab
