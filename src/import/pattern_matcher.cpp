/*
 * Builds an Aho-Corasick automaton in the constructor and runs it in firstMatch. The trie is first
 * grown with ordered maps per node, then flattened into one edge array in which each node's edges
 * are contiguous and sorted, so step can binary-search them. Failure links are then set breadth
 * first, and each node's best is merged with that of its failure target. After that, firstMatch
 * only needs the smallest best seen anywhere along the text.
 */
#include "import/pattern_matcher.h"

#include <algorithm>
#include <deque>
#include <map>

PatternMatcher::PatternMatcher(const QStringList &patterns)
{
    // Build the trie with ordered maps, then flatten it into sorted edge runs.
    std::vector<std::map<char16_t, int32_t>> children(1);
    std::vector<int32_t> best(1, INT32_MAX);
    for (qsizetype p = 0; p < patterns.size(); ++p) {
        const QString &pattern = patterns.at(p);
        // Empty patterns are skipped, so they never match, but their position p is still counted,
        // which keeps every answer aligned with the list.
        if (pattern.isEmpty())
            continue;
        int32_t state = 0;
        for (QChar qc : pattern) {
            const char16_t c = qc.unicode();
            auto it = children[state].find(c);
            if (it == children[state].end()) {
                const auto next = static_cast<int32_t>(children.size());
                children[state].emplace(c, next);
                children.emplace_back();
                best.push_back(INT32_MAX);
                state = next;
            } else {
                state = it->second;
            }
        }
        // Among duplicate patterns the lowest position wins.
        best[state] = std::min(best[state], static_cast<int32_t>(p));
    }
    m_nodes.resize(children.size());
    for (size_t n = 0; n < children.size(); ++n) {
        m_nodes[n].firstEdge = static_cast<uint32_t>(m_edges.size());
        m_nodes[n].edgeCount = static_cast<uint32_t>(children[n].size());
        m_nodes[n].best = best[n];
        for (const auto &[c, next] : children[n])
            m_edges.push_back({c, next});
    }
    // Failure links breadth first, so a node's suffix is finished before the node.
    std::deque<int32_t> queue;
    for (uint32_t e = 0; e < m_nodes[0].edgeCount; ++e) {
        const int32_t child = m_edges[m_nodes[0].firstEdge + e].next;
        m_nodes[child].fail = 0;
        queue.push_back(child);
    }
    while (!queue.empty()) {
        const int32_t n = queue.front();
        queue.pop_front();
        for (uint32_t e = 0; e < m_nodes[n].edgeCount; ++e) {
            const Edge edge = m_edges[m_nodes[n].firstEdge + e];
            m_nodes[edge.next].fail = step(m_nodes[n].fail, edge.c);
            // The failure target is shallower, so it is already finished; best then covers every
            // pattern that ends at any suffix of this node.
            m_nodes[edge.next].best = std::min(m_nodes[edge.next].best, m_nodes[m_nodes[edge.next].fail].best);
            queue.push_back(edge.next);
        }
    }
}

int32_t PatternMatcher::step(int32_t state, char16_t c) const
{
    for (;;) {
        const Node &node = m_nodes[state];
        const Edge *begin = m_edges.data() + node.firstEdge;
        const Edge *end = begin + node.edgeCount;
        const Edge *it = std::lower_bound(begin, end, c, [](const Edge &e, char16_t ch) { return e.c < ch; });
        if (it != end && it->c == c)
            return it->next;
        if (state == 0)
            return 0;
        state = node.fail;
    }
}

int PatternMatcher::firstMatch(QStringView text) const
{
    if (m_nodes.size() <= 1)
        return -1;
    int32_t found = INT32_MAX;
    int32_t state = 0;
    for (QChar c : text) {
        state = step(state, c.unicode());
        if (m_nodes[state].best < found) {
            found = m_nodes[state].best;
            // 0 is the lowest possible answer. Example: patterns ["cd", "abcd", "b"] over "abcd"
            // find 2 at "ab", then 0 at "abcd" through the suffix "cd", as contains in list order
            // would.
            if (found == 0)
                break;
        }
    }
    return found == INT32_MAX ? -1 : found;
}
