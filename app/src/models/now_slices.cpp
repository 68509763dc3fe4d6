#include "models/now_slices.h"

#include <queue>

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 horizonMs = 18 * 60 * 60 * 1000;
constexpr qsizetype mostSlices = 24;

struct Candidate
{
    Todo todo;
    TaskWindow window;
};

} // namespace

NowSlice::NowSlice(qint64 fromMs, qint64 untilMs, const Todo &todo, const TaskWindow &window, int others) :
    m_fromMs(fromMs), m_untilMs(untilMs), m_todo(todo), m_window(window), m_others(others)
{
}

QDateTime NowSlice::from() const
{
    return QDateTime::fromMSecsSinceEpoch(m_fromMs);
}

QDateTime NowSlice::until() const
{
    return QDateTime::fromMSecsSinceEpoch(m_untilMs);
}

QList<NowSlice> nowSlices(const QList<Todo> &todos, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 horizon = nowMs + horizonMs;

    std::vector<Candidate> candidates;
    for (const Todo &todo : todos) {
        if (todo.completed())
            continue;
        const std::optional<TaskWindow> window = windowFor(todo);
        // A window ending exactly at now is dropped. One starting exactly at the horizon is kept
        // but yields no slice, because no cut reaches it.
        if (window && window->endMs() > nowMs && window->startMs() <= horizon)
            candidates.push_back({ todo, *window });
    }
    if (candidates.empty())
        return {};

    // Now is always the first cut, so the first slice starts at now even when its window began
    // earlier.
    std::vector<qint64> cuts { nowMs };
    for (const Candidate &candidate : candidates) {
        for (const qint64 moment : { candidate.window.startMs(), candidate.window.endMs() }) {
            if (moment > nowMs && moment < horizon)
                cuts.push_back(moment);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Sweep the cut points in order. A window covers t when start <= t < end; an empty or
    // reversed window covers nothing. `covering` holds the windows begun so far, the one with
    // the first deadline (then the earliest candidate) on top; ended ones are dropped lazily.
    // The number covering t is the number begun minus the number ended by t.
    std::vector<size_t> byStart;
    std::vector<qint64> ends;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].window.startMs() < candidates[i].window.endMs()) {
            byStart.push_back(i);
            ends.push_back(candidates[i].window.endMs());
        }
    }
    std::stable_sort(byStart.begin(), byStart.end(),
        [&](size_t a, size_t b) { return candidates[a].window.startMs() < candidates[b].window.startMs(); });
    std::sort(ends.begin(), ends.end());

    const auto endsLater = [&](size_t a, size_t b) {
        const qint64 endA = candidates[a].window.endMs();
        const qint64 endB = candidates[b].window.endMs();
        return endA != endB ? endA > endB : a > b;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(endsLater)> covering(endsLater);
    auto nextStart = byStart.begin();
    auto nextEnd = ends.begin();

    QList<NowSlice> slices;
    for (auto cut = cuts.begin(); cut != cuts.end() && slices.size() < mostSlices; ++cut) {
        const qint64 t = *cut;
        for (; nextStart != byStart.end() && candidates[*nextStart].window.startMs() <= t; ++nextStart)
            covering.push(*nextStart);
        while (nextEnd != ends.end() && *nextEnd <= t)
            ++nextEnd;
        while (!covering.empty() && candidates[covering.top()].window.endMs() <= t)
            covering.pop();
        if (covering.empty())
            continue;

        const Candidate &chosen = candidates[covering.top()];
        const qint64 begun = nextStart - byStart.begin();
        const qint64 ended = nextEnd - ends.begin();
        const auto next = std::next(cut);
        // Worked example: A covers now-1h to now+2h and B covers now+1h to now+5h, so the cuts are
        // now, +1h, +2h and +5h. The slices are A from now to +1h with 0 others, A from +1h to +2h
        // with 1 other, and B from +2h to +5h with 0 others. At +5h nothing covers, so that cut is
        // skipped.
        const qint64 until = next == cuts.end() ? chosen.window.endMs() : std::min(*next, chosen.window.endMs());
        // begun - ended counts the windows covering t including the chosen one, hence the minus
        // one.
        slices.append(NowSlice(t, until, chosen.todo, chosen.window, int(begun - ended - 1)));
    }
    return slices;
}
