#pragma once

// Finding the line breaks of list-file bytes in UTF-8 or the ANSI code page,
// where CR and LF are single bytes that never stand inside a character.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vocab::LineBreaks {

// The first CR or LF at or after `p`, or `end`. Looked for sixteen bytes at a
// time where the processor can: an article file is passed over line by line
// up to the article wanted.
inline const char *find(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))))
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// The start of the next line, given the break `find` gave (or `end`): a
// CR LF is one break.
inline const char *afterBreak(const char *brk, const char *end)
{
    if (brk == end)
        return end;
    return *brk == '\r' && brk + 1 < end && brk[1] == '\n' ? brk + 2 : brk + 1;
}

// Past the line that begins at `p`: after its break, or at `end`.
inline const char *nextLine(const char *p, const char *end)
{
    return afterBreak(find(p, end), end);
}

// The lines that begin in [from, to), `to` being a line's start: the breaks
// there, a CR LF counted once. The byte at `to` is read, so it must be one of
// the text's or the NUL after it.
inline long countLines(const char *from, const char *to)
{
    long n = 0;
    const char *p = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // Sixteen counts of a byte each, added up before any can overflow.
    const auto total = [&](__m128i counts) {
        const __m128i sums = _mm_sad_epu8(counts, zero);
        return long(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    __m128i counts = zero;
    int blocks = 0;
    for (; to - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        // An LF, or a CR that no LF follows: all ones, that is -1, each.
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(v, cr)));
        counts = _mm_sub_epi8(counts, breaks);
        if (++blocks == 255) {
            n += total(counts);
            counts = zero;
            blocks = 0;
        }
    }
    n += total(counts);
#endif
    for (; p < to; ++p)
        n += (*p == '\n') + ((*p == '\r') & (p[1] != '\n'));
    return n;
}

} // namespace vocab::LineBreaks
