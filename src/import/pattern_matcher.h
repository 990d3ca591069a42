#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Finds, in one pass over a text, the first pattern of a list (by list position) that the text
// contains: an Aho-Corasick automaton over the patterns' UTF-16 code units. Answers what
// testing every pattern with QString::contains in list order would, at a cost that does not
// grow with the number of patterns.
class PatternMatcher
{
public:
    PatternMatcher() = default;
    explicit PatternMatcher(const QStringList &patterns);

    // The position of the first pattern contained in `text`; -1 when none is. Empty patterns
    // match nothing.
    int firstMatch(QStringView text) const;

private:
    struct Edge {
        char16_t c;
        int32_t next;
    };
    struct Node {
        uint32_t firstEdge = 0;  // edges of a node are contiguous and sorted by character
        uint32_t edgeCount = 0;
        int32_t fail = 0;
        int32_t best = INT32_MAX; // lowest pattern position ending here or at a suffix
    };
    int32_t step(int32_t state, char16_t c) const;

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
};
