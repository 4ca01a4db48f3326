// level_precision: the precision of an adjusted levelling network and its misclosures.
#include "levelling/level_precision.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace level_precision {

namespace {

double KmPerUnit(DistanceUnit unit) { return unit == DistanceUnit::Metres ? 0.001 : 1.0; }

void Line(std::string &out, std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    out += text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    out += "\r\n";
}

std::string Mm(double v) { return core::FormatMask(v, "0.00"); }

// `text` padded with blanks to `width` columns of the report's fixed-pitch CJK font, in which
// a Chinese character (three bytes and more in UTF-8) takes two columns.
std::string Pad(std::string text, std::size_t width) {
    std::size_t columns = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xE0)
            columns += 2;
        else if ((byte & 0xC0) != 0x80)
            columns += 1;
    }
    if (columns < width)
        text.append(width - columns, ' ');
    return text;
}

// Union-find over the points, the known points joined to node 0 from the start.
int Find(std::vector<int> &parent, int x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

// The graph of the rings found so far, searched from both ends of a closing observation at
// once, level by level, so a short ring costs a few steps however large the network. Every
// observation joins the graph in observation order, so the graph holds each node's
// observations (in that order, after the known points' ties to node 0, numbered 0) up to the
// one being closed: the lists are built once, and a search reads each only that far.
class RingSearch {
public:
    explicit RingSearch(const shui_calc::LevellingNetwork &net)
        : start_(static_cast<std::size_t>(net.PointCount) + 2, 0) {
        const int nodes = net.PointCount + 1;
        const auto count = [&](int node) { ++start_[node + 1]; };
        for (int k = 1; k <= net.KnownCount; ++k) {
            count(0);
            count(k);
        }
        for (int j = 1; j <= net.ObsCount; ++j)
            if (net.ObsFrom[j] != net.ObsTo[j]) {
                count(net.ObsFrom[j]);
                count(net.ObsTo[j]);
            }
        for (int node = 0; node < nodes; ++node)
            start_[node + 1] += start_[node];
        edges_.resize(static_cast<std::size_t>(start_[nodes]));
        std::vector<int> next(start_.begin(), start_.end() - 1);
        const auto add = [&](int a, int b, int obs) {
            edges_[next[a]++] = {b, obs};
            edges_[next[b]++] = {a, obs};
        };
        for (int k = 1; k <= net.KnownCount; ++k)
            add(0, k, 0);
        for (int j = 1; j <= net.ObsCount; ++j)
            if (net.ObsFrom[j] != net.ObsTo[j])
                add(net.ObsFrom[j], net.ObsTo[j], j);
        for (auto &side : seen_)
            side.assign(static_cast<std::size_t>(nodes), 0);
        for (auto &side : via_)
            side.resize(static_cast<std::size_t>(nodes));
    }

    // The path from `a` to `b` through observations before `before`, as (node, observation
    // that led to it) from a to b; the first element's observation is -1. Both ends must be
    // connected so.
    const std::vector<std::pair<int, int>> &Path(int a, int b, int before) {
        ++stamp_;
        for (auto &f : frontier_)
            f.clear();
        frontier_[0].push_back(a);
        frontier_[1].push_back(b);
        seen_[0][a] = stamp_;
        seen_[1][b] = stamp_;
        via_[0][a] = {-1, -1};
        via_[1][b] = {-1, -1};
        int meet = a == b ? a : -1;
        while (meet < 0 && !frontier_[0].empty() && !frontier_[1].empty()) {
            const int side = frontier_[0].size() <= frontier_[1].size() ? 0 : 1;
            next_.clear();
            for (int node : frontier_[side]) {
                for (int e = start_[node]; e < start_[node + 1]; ++e) {
                    const auto [other, obs] = edges_[e];
                    if (obs >= before)
                        break;
                    if (seen_[side][other] == stamp_)
                        continue;
                    seen_[side][other] = stamp_;
                    via_[side][other] = {node, obs};
                    if (seen_[1 - side][other] == stamp_) {
                        meet = other;
                        break;
                    }
                    next_.push_back(other);
                }
                if (meet >= 0)
                    break;
            }
            frontier_[side].swap(next_);
        }
        path_.clear();
        if (meet < 0)
            return path_;
        for (int node = meet; node != -1; node = via_[0][node].first)
            path_.push_back({node, -1});
        std::reverse(path_.begin(), path_.end());
        // Observation leading to each node from a: the one the a-side search reached it by.
        for (std::size_t i = 1; i < path_.size(); ++i)
            path_[i].second = via_[0][path_[i].first].second;
        for (int node = meet; via_[1][node].first != -1;) {
            const auto [prev, obs] = via_[1][node];
            path_.push_back({prev, obs});
            node = prev;
        }
        return path_;
    }

private:
    std::vector<int> start_;
    std::vector<std::pair<int, int>> edges_;
    std::vector<int> seen_[2];
    std::vector<std::pair<int, int>> via_[2];
    std::vector<int> frontier_[2];
    std::vector<int> next_;
    std::vector<std::pair<int, int>> path_;
    int stamp_ = 0;
};

struct Step {
    int from, to, obs;
};

Closure MakeClosure(const shui_calc::LevellingNetwork &net, std::vector<Step> &steps,
                    DistanceUnit unit, const level_class::ClassLimits &limits) {
    Closure c;
    // A ring through node 0 runs between two known points: start it where it leaves node 0.
    const auto out =
        std::find_if(steps.begin(), steps.end(), [](const Step &s) { return s.from == 0; });
    if (out != steps.end()) {
        std::rotate(steps.begin(), out, steps.end());
        steps.erase(steps.begin());
        steps.pop_back();
        c.route = true;
    }
    double sum = 0, length = 0;
    c.points.reserve(steps.size() + 1);
    c.observations.reserve(steps.size());
    for (const Step &s : steps) {
        c.points.push_back(s.from);
        c.observations.push_back(s.obs);
        const bool forward = net.ObsFrom[s.obs] == s.from && net.ObsTo[s.obs] == s.to;
        sum += forward ? net.ObsDh[s.obs] : -net.ObsDh[s.obs];
        length += net.ObsDist[s.obs];
    }
    if (c.route) {
        c.points.push_back(steps.back().to);
        sum += net.PointH[c.points.front()] - net.PointH[c.points.back()];
    }
    c.w = sum * 1000;
    c.lengthKm = length * KmPerUnit(unit);
    c.limit = level_class::ClosureLimit(limits, c.lengthKm);
    return c;
}

std::string PathText(const shui_calc::LevellingNetwork &net, const Closure &c) {
    std::vector<int> shown = c.points;
    if (!c.route)
        shown.push_back(c.points.front());
    // A long ring is named by its ends and its size; the full list would run off the page.
    constexpr std::size_t kShown = 8;
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown.size() > kShown && i == 3) {
            text += "-…";
            i = shown.size() - 3;
        }
        if (!text.empty())
            text += "-";
        text += net.PointName[shown[i]];
    }
    return text;
}

} // namespace

std::string UnitName(DistanceUnit unit) { return unit == DistanceUnit::Metres ? "米" : "千米"; }

bool Closure::Over() const { return std::fabs(w) > limit; }

std::vector<Closure> Closures(const shui_calc::LevellingNetwork &net, DistanceUnit unit,
                              const level_class::ClassLimits &limits) {
    const int nodes = net.PointCount + 1;
    std::vector<int> parent(static_cast<std::size_t>(nodes));
    for (int k = 0; k < nodes; ++k)
        parent[k] = k <= net.KnownCount ? 0 : k;
    RingSearch search(net);
    std::vector<Closure> closures;
    // n − t of them when every point is tied to a known height, as the adjustment requires.
    closures.reserve(static_cast<std::size_t>(std::max(0, net.ObsCount - net.UnknownCount)));
    std::vector<Step> steps;
    for (int j = 1; j <= net.ObsCount; ++j) {
        const int u = net.ObsFrom[j], v = net.ObsTo[j];
        steps.clear();
        if (u == v) {
            steps.push_back({u, u, j});
            closures.push_back(MakeClosure(net, steps, unit, limits));
            continue;
        }
        const int ru = Find(parent, u), rv = Find(parent, v);
        if (ru != rv) {
            parent[std::max(ru, rv)] = std::min(ru, rv); // node 0 stays the root of its group
            continue;
        }
        // The ring: this observation from u to v, then the path found back from v to u.
        const auto &path = search.Path(u, v, j);
        steps.push_back({u, v, j});
        for (std::size_t i = path.size() - 1; i > 0; --i)
            steps.push_back({path[i].first, path[i - 1].first, path[i].second});
        closures.push_back(MakeClosure(net, steps, unit, limits));
    }
    return closures;
}

Precision Evaluate(const shui_calc::LevellingNetwork &net,
                   const shui_calc::AdjustmentDetail &detail, DistanceUnit unit,
                   const level_class::ClassLimits &limits) {
    Precision p;
    p.unit = unit;
    p.limits = limits;
    p.n = net.ObsCount;
    p.t = net.UnknownCount;
    p.r = p.n - p.t;
    const double f = KmPerUnit(unit);

    double pvv = 0;
    for (int j = 1; j <= p.n; ++j) {
        const double v = detail.residuals[j] * 1000;
        pvv += v * v / (net.ObsDist[j] * f);
    }
    if (p.r > 0)
        p.m0 = std::sqrt(pvv / p.r);

    p.sigma.assign(static_cast<std::size_t>(p.t) + 1, 0.0);
    for (int k = 1; k <= p.t; ++k)
        p.sigma[k] = p.m0 * std::sqrt(std::max(0.0, detail.pointCofactors[k] * f));

    p.observations.assign(static_cast<std::size_t>(p.n) + 1, {});
    for (int j = 1; j <= p.n; ++j) {
        ObservationFigures &o = p.observations[j];
        const double dist = net.ObsDist[j];
        // Qvv = 1/p − a·Q·aᵀ; rounding may leave a hair below 0 where it is 0 (a run no other
        // observation checks).
        const double qvv = std::max(0.0, dist - detail.observationCofactors[j]);
        o.v = detail.residuals[j] * 1000;
        o.redundancy = qvv / dist;
        o.sigmaV = p.m0 * std::sqrt(qvv * f);
        if (o.redundancy > 1e-9 && o.sigmaV > 0)
            o.standardized = o.v / o.sigmaV;
        o.suspect = std::fabs(o.standardized) > 3 && o.redundancy > 0.1;
    }

    p.closures = Closures(net, unit, limits);
    double wwl = 0;
    for (const Closure &c : p.closures)
        wwl += c.w * c.w / c.lengthKm;
    if (!p.closures.empty())
        p.mW = std::sqrt(wwl / static_cast<double>(p.closures.size()));

    // Forward/back pairs: the runs of one section in observation order, taken two by two;
    // sections in the order of their lower and then their higher point number. Runs are
    // grouped by their lower point (in observation order), then each group by its higher point.
    std::vector<int> start(static_cast<std::size_t>(net.PointCount) + 2, 0);
    for (int j = 1; j <= p.n; ++j)
        if (net.ObsFrom[j] != net.ObsTo[j])
            ++start[std::min(net.ObsFrom[j], net.ObsTo[j]) + 1];
    for (int point = 0; point <= net.PointCount; ++point)
        start[point + 1] += start[point];
    std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(start.back()));
    {
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int j = 1; j <= p.n; ++j)
            if (net.ObsFrom[j] != net.ObsTo[j])
                runs[next[std::min(net.ObsFrom[j], net.ObsTo[j])]++] = {
                    std::max(net.ObsFrom[j], net.ObsTo[j]), j};
    }
    double ddr = 0;
    for (int point = 0; point <= net.PointCount; ++point) {
        const auto first = runs.begin() + start[point], last = runs.begin() + start[point + 1];
        std::sort(first, last);
        for (auto at = first; at != last;) {
            auto end = at;
            while (end != last && end->first == at->first)
                ++end;
            for (; at + 1 < end; at += 2) {
                const int a = at->second, b = (at + 1)->second;
                const double back = net.ObsFrom[a] == net.ObsFrom[b] ? net.ObsDh[b] : -net.ObsDh[b];
                const double delta = (net.ObsDh[a] - back) * 1000;
                const double r = (net.ObsDist[a] + net.ObsDist[b]) * 0.5 * f;
                ddr += delta * delta / r;
                ++p.pairs;
            }
            at = end;
        }
    }
    if (p.pairs > 0)
        p.mDelta = std::sqrt(ddr / (4.0 * p.pairs));
    return p;
}

std::string Report(const shui_calc::LevellingNetwork &net, const Precision &p) {
    std::string out;
    Line(out, "精度评定：");
    Line(out, "    距离单位：" + UnitName(p.unit) + "；权 p = 1/L，L 以千米计");
    Line(out, "    等级：" + p.limits.name +
                  (p.limits.standard.empty() ? "" : "（" + p.limits.standard + "）") +
                  "，路线及环线闭合差限差 ±" + core::NumberText(p.limits.closurePerRootKm) +
                  "√L mm");
    Line(out, "    观测值个数 n = " + std::to_string(p.n) + "，未知点个数 t = " +
                  std::to_string(p.t) + "，多余观测数 r = " + std::to_string(p.r));
    const bool hasM0 = p.r > 0;
    if (hasM0)
        Line(out, "    单位权中误差 m0 = ±" + Mm(p.m0) + " mm（每千米）");
    else
        Line(out, "    多余观测数为 0，无法计算单位权中误差及点位中误差");

    Line(out, "");
    Line(out, "高程中误差：");
    Line(out, Pad("点号", 12) + Pad("平差后高程(m)", 16) + "中误差(mm)");
    for (int k = 1; k <= p.t; ++k) {
        const int point = net.KnownCount + k;
        Line(out, Pad(net.PointName[point], 12) +
                      Pad(core::FormatMask(net.PointH[point], "0.0000"), 16) +
                      (hasM0 ? Mm(p.sigma[k]) : "—"));
    }

    Line(out, "");
    Line(out, "观测值改正数：");
    Line(out, Pad("序号", 8) + Pad("起点", 12) + Pad("终点", 12) + Pad("改正数v(mm)", 14) +
                  Pad("标准化改正数", 14) + Pad("多余观测分量", 14) + "备注");
    int suspects = 0;
    for (int j = 1; j <= p.n; ++j) {
        const ObservationFigures &o = p.observations[j];
        std::string line =
            Pad(std::to_string(j), 8) + Pad(net.PointName[net.ObsFrom[j]], 12) +
            Pad(net.PointName[net.ObsTo[j]], 12) + Pad(Mm(o.v), 14) +
            Pad(hasM0 && o.sigmaV > 0 && o.redundancy > 1e-9 ? Mm(o.standardized) : "—", 14) +
            Pad(core::FormatMask(o.redundancy, "0.000"), 14);
        if (o.suspect) {
            line += "可能粗差";
            ++suspects;
        }
        Line(out, line);
    }
    if (suspects > 0)
        Line(out, "    共 " + std::to_string(suspects) +
                      " 个观测值可能含粗差（|v|/σv > 3 且多余观测分量 > 0.1）");

    Line(out, "");
    Line(out, "路线及环线闭合差：");
    Line(out, Pad("序号", 8) + Pad("类型", 8) + Pad("W(mm)", 12) + Pad("L(km)", 12) +
                  Pad("限差(mm)", 12) + Pad("备注", 8) + "路线");
    int over = 0;
    for (std::size_t i = 0; i < p.closures.size(); ++i) {
        const Closure &c = p.closures[i];
        const bool exceeds = c.Over();
        over += exceeds;
        Line(out, Pad(std::to_string(i + 1), 8) + Pad(c.route ? "附合" : "闭合环", 8) +
                      Pad(Mm(c.w), 12) + Pad(core::FormatMask(c.lengthKm, "0.000"), 12) +
                      Pad("±" + Mm(c.limit), 12) + Pad(exceeds ? "超限" : "", 8) +
                      PathText(net, c));
    }
    if (p.closures.empty())
        Line(out, "    网中没有附合路线或闭合环");
    else
        Line(out, "    闭合差个数 N = " + std::to_string(p.closures.size()) + "，超限 " +
                      std::to_string(over) + " 个，M_W = ±" + Mm(p.mW) + " mm/√km");
    if (p.pairs > 0)
        Line(out, "    往返测（同一测段两次观测）" + std::to_string(p.pairs) + " 对，M_Δ = ±" +
                      Mm(p.mDelta) + " mm/√km");
    else
        Line(out, "    数据中没有同一测段的往返测，不计算 M_Δ");
    // A blank line parts it from the next block, as the adjustment block is parted.
    out += "\r\n";
    return out;
}

} // namespace level_precision
