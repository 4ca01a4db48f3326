// shui: levelling network adjustment, the arithmetic behind the window: numbering the points of
// the entered network, approximate heights, the weighted least-squares adjustment and the report.
#include "levelling/shui_calc.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "levelling/mdlAdjust.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

namespace shui_calc {

namespace {

// More names than this in one message box would run off the screen.
constexpr std::size_t kMaxNamesInMessage = 20;

void Line(std::string &out, std::string_view text) {
    out += text;
    out += kLineEnd;
}

std::string RowMessage(const char *table, std::size_t row, const char *column) {
    return std::string(table) + "第" + std::to_string(row) + "行“" + column + "”输入有误,请检查";
}

// Adds `name` as the next point unless a point of that name is already numbered.
void AddPoint(LevellingNetwork &net, std::unordered_map<std::string, int> &numbers,
              const std::string &name) {
    if (numbers.count(name) != 0)
        return;
    net.PointName.push_back(name);
    net.PointH.push_back(0.0);
    ++net.PointCount;
    numbers.emplace(name, net.PointCount);
}

bool AllFinite(const std::vector<double> &values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

const std::string kNotFinite(core::kNotFiniteMessage);

std::optional<std::string> CheckSomethingToCompute(const LevellingNetwork &net) {
    if (net.ObsCount == 0)
        return "没有观测值,无法计算,请录入观测数据并读入";
    if (net.UnknownCount == 0)
        return "没有未知点,无法计算,请检查";
    return std::nullopt;
}

// --- the sparse route ------------------------------------------------------------------------

// A row of the symmetric normal matrix: (column, value) sorted by column, diagonal included.
using SparseRow = std::vector<std::pair<int, double>>;

// The normal equations N x = U of the observation equations
// v(j) = x(To) - x(From) - l(j), weight 1/dist(j), with the coefficients set exactly as the dense
// design matrix has them (the -1 of the back point written after the +1 of the fore point, so
// an observation from a point to itself has -1 alone). Terms are summed per element in
// observation order, as the dense products sum them, so N and U are the dense route's own.
void BuildNormals(const LevellingNetwork &net, std::vector<SparseRow> &rows,
                  std::vector<double> &U) {
    const int t = net.UnknownCount;
    struct Term {
        int i, j;
        double value;
    };
    std::vector<Term> terms;
    terms.reserve(static_cast<std::size_t>(net.ObsCount) * 4);
    U.assign(static_cast<std::size_t>(t) + 1, 0.0);
    std::vector<double> uTerms;
    for (int j = 1; j <= net.ObsCount; ++j) {
        const int to = net.ObsTo[j];
        const int from = net.ObsFrom[j];
        std::pair<int, double> coef[2];
        int count = 0;
        if (to > net.KnownCount)
            coef[count++] = {to - net.KnownCount, 1.0};
        if (from > net.KnownCount) {
            if (count == 1 && coef[0].first == from - net.KnownCount)
                coef[0].second = -1.0;
            else
                coef[count++] = {from - net.KnownCount, -1.0};
        }
        const double l = -(net.PointH[to] - net.PointH[from] - net.ObsDh[j]);
        const double w = 1 / net.ObsDist[j];
        for (int a = 0; a < count; ++a) {
            const double aw = coef[a].second * w;
            for (int b = 0; b < count; ++b)
                terms.push_back({coef[a].first, coef[b].first, aw * coef[b].second});
            U[coef[a].first] = U[coef[a].first] + aw * l;
        }
    }
    std::stable_sort(terms.begin(), terms.end(), [](const Term &x, const Term &y) {
        return x.i != y.i ? x.i < y.i : x.j < y.j;
    });
    rows.assign(static_cast<std::size_t>(t) + 1, {});
    for (const Term &term : terms) {
        SparseRow &row = rows[term.i];
        if (!row.empty() && row.back().first == term.j)
            row.back().second = row.back().second + term.value;
        else
            row.push_back({term.j, 0.0 + term.value});
    }
}

double ValueAt(const SparseRow &row, int col) {
    auto it = std::lower_bound(row.begin(), row.end(), std::pair<int, double>{col, -HUGE_VAL});
    return it != row.end() && it->first == col ? it->second : 0.0;
}

// Gaussian elimination of the symmetric system, always taking next the unknown with the fewest
// neighbours left, so that a network of levelling lines fills in little; then back substitution.
// A multiplier of exactly zero changes nothing, so only neighbours are touched. No interchanges:
// a tied network gives a positive definite matrix, whose pivots stay positive.
bool SolveSparse(std::vector<SparseRow> rows, std::vector<double> U, std::vector<double> &x) {
    const int t = static_cast<int>(rows.size()) - 1;
    std::set<std::pair<int, int>> byDegree;
    for (int k = 1; k <= t; ++k)
        byDegree.insert({static_cast<int>(rows[k].size()), k});

    struct Eliminated {
        int k;
        double pivot;
        double u;
        SparseRow others; // the row at elimination, diagonal removed
    };
    std::vector<Eliminated> order;
    order.reserve(static_cast<std::size_t>(t));
    SparseRow merged;
    while (!byDegree.empty()) {
        const int k = byDegree.begin()->second;
        byDegree.erase(byDegree.begin());
        SparseRow &rowK = rows[k];
        const double pivot = ValueAt(rowK, k);
        if (pivot == 0)
            return false;
        SparseRow others;
        others.reserve(rowK.size());
        for (const auto &entry : rowK)
            if (entry.first != k)
                others.push_back(entry);
        for (const auto &[i, nik] : others) {
            const double l = nik / pivot;
            SparseRow &rowI = rows[i];
            byDegree.erase({static_cast<int>(rowI.size()), i});
            merged.clear();
            std::size_t a = 0, b = 0;
            while (a < rowI.size() || b < rowK.size()) {
                const int colA = a < rowI.size() ? rowI[a].first : t + 1;
                const int colB = b < rowK.size() ? rowK[b].first : t + 1;
                if (colA == k) { // column k is eliminated from every row
                    ++a;
                    if (colB == k)
                        ++b;
                } else if (colB == k) {
                    ++b;
                } else if (colA == colB) {
                    merged.push_back({colA, rowI[a].second - rowK[b].second * l});
                    ++a;
                    ++b;
                } else if (colA < colB) {
                    merged.push_back(rowI[a]);
                    ++a;
                } else {
                    merged.push_back({colB, 0.0 - rowK[b].second * l});
                    ++b;
                }
            }
            rowI.swap(merged);
            U[i] = U[i] - U[k] * l;
            byDegree.insert({static_cast<int>(rowI.size()), i});
        }
        order.push_back({k, pivot, U[k], std::move(others)});
        SparseRow().swap(rowK);
    }

    std::vector<double> solved(static_cast<std::size_t>(t) + 1, 0.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        double s = 0;
        for (const auto &[j, value] : it->others)
            s = s + value * solved[j];
        solved[it->k] = (it->u - s) / it->pivot;
    }
    x.swap(solved);
    return true;
}

bool SolveDense(const LevellingNetwork &net, std::vector<double> &x) {
    using mdlAdjust::Array;
    const int n = net.ObsCount;
    const int t = net.UnknownCount;
    Array MatA = Array::Matrix(n, t);
    Array MatP = Array::Matrix(n, n);
    Array VecL = Array::Vector(n);
    for (int j = 1; j <= n; ++j) {
        if (net.ObsTo[j] > net.KnownCount)
            MatA(j, net.ObsTo[j] - net.KnownCount) = 1;
        if (net.ObsFrom[j] > net.KnownCount)
            MatA(j, net.ObsFrom[j] - net.KnownCount) = -1;
        VecL(j) = -(net.PointH[net.ObsTo[j]] - net.PointH[net.ObsFrom[j]] - net.ObsDh[j]);
        MatP(j, j) = 1 / net.ObsDist[j];
    }
    Array VecX = Array::Vector(t);
    bool reported = false;
    mdlAdjust::AdjustIndirect(MatA, MatP, VecL, VecX,
                              [&reported](const std::string &) { reported = true; });
    for (int k = 1; k <= t; ++k)
        x[k] = VecX(k);
    return !reported;
}

} // namespace

int Order(const LevellingNetwork &net, std::string_view name) {
    for (int k = 1; k <= net.PointCount; ++k)
        if (net.PointName[k] == name)
            return k;
    return 0;
}

ReadOutcome ReadNetwork(const std::vector<KnownRow> &known,
                        const std::vector<ObservationRow> &observations, LevellingNetwork &net) {
    net = LevellingNetwork{};
    // A read that stops half-way leaves no half-numbered network behind for the later commands
    // to compute on: they find an empty one and say so.
    const auto fail = [&net](std::string message) {
        net = LevellingNetwork{};
        return ReadOutcome{std::move(message), {}};
    };
    net.KnownCount = static_cast<int>(known.size());
    net.ObsCount = static_cast<int>(observations.size());
    // Working lists sized by the real point count as points are numbered: a known point that no
    // observation uses must not push the numbering past the end of the heights.
    std::unordered_map<std::string, int> numbers;
    for (const KnownRow &row : known) {
        if (row.name.empty())
            return fail("已知点输入有误,请检查");
        net.PointName.push_back(row.name);
        net.PointH.push_back(0.0);
        ++net.PointCount;
        numbers.emplace(row.name, net.PointCount); // a repeated name keeps its first number
    }
    for (const ObservationRow &row : observations) {
        if (row.from.empty())
            return fail("数据输入有误,请检查");
        AddPoint(net, numbers, row.from);
    }
    for (const ObservationRow &row : observations) {
        if (row.to.empty())
            return fail("数据输入有误,请检查");
        AddPoint(net, numbers, row.to);
    }
    net.UnknownCount = net.PointCount - net.KnownCount;

    for (std::size_t k = 0; k < known.size(); ++k) {
        const auto h = core::ParseNumberStrict(known[k].height);
        if (!h)
            return fail(RowMessage("已知点", k + 1, "高程"));
        net.PointH[k + 1] = *h;
    }
    net.ObsFrom.resize(observations.size() + 1, 0);
    net.ObsTo.resize(observations.size() + 1, 0);
    net.ObsDh.resize(observations.size() + 1, 0.0);
    net.ObsDist.resize(observations.size() + 1, 0.0);
    for (std::size_t j = 0; j < observations.size(); ++j) {
        const ObservationRow &row = observations[j];
        const auto dh = core::ParseNumberStrict(row.dh);
        if (!dh)
            return fail(RowMessage("观测数据", j + 1, "高差"));
        const auto dist = core::ParseNumberStrict(row.dist);
        if (!dist)
            return fail(RowMessage("观测数据", j + 1, "距离"));
        net.ObsDh[j + 1] = *dh;
        net.ObsDist[j + 1] = *dist;
        net.ObsFrom[j + 1] = numbers.at(row.from);
        net.ObsTo[j + 1] = numbers.at(row.to);
    }

    std::string out;
    Line(out, "读入的水准网数据：");
    Line(out, "    已知点" + std::to_string(net.KnownCount) + "个，未知点" +
                  std::to_string(net.UnknownCount) + "个，观测值" + std::to_string(net.ObsCount) +
                  "个。");
    std::string names = "    网中涉及的点名有：";
    for (int k = 1; k <= net.PointCount; ++k)
        names += net.PointName[k] + "，";
    Line(out, names);
    Line(out, "    已知点高程为：");
    for (int k = 1; k <= net.KnownCount; ++k)
        Line(out, net.PointName[k] + "的高程为：" + core::NumberText(net.PointH[k]));
    Line(out, "    各观测值分别为：");
    Line(out, "起点   终点  高差观测值  距离观测值");
    for (int j = 1; j <= net.ObsCount; ++j)
        Line(out, net.PointName[net.ObsFrom[j]] + "      " + net.PointName[net.ObsTo[j]] + "     " +
                      core::FormatMask(net.ObsDh[j], "0.000") + "      " +
                      core::FormatMask(net.ObsDist[j], "0.000"));
    return {std::nullopt, std::move(out)};
}

ComputeOutcome ApproximateHeights(LevellingNetwork &net) {
    if (auto message = CheckSomethingToCompute(net))
        return {std::move(message), {}};
    std::vector<double> h = net.PointH;
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p) {
        for (int j = 1; j <= net.ObsCount; ++j) {
            if (net.ObsFrom[j] == p && net.ObsTo[j] < p) {
                h[p] = h[net.ObsTo[j]] - net.ObsDh[j];
                break;
            }
            if (net.ObsTo[j] == p && net.ObsFrom[j] < p) {
                h[p] = h[net.ObsFrom[j]] + net.ObsDh[j];
                break;
            }
        }
    }
    if (!AllFinite(h))
        return {kNotFinite, {}};
    net.PointH = std::move(h);

    std::string out;
    Line(out, "   近似高程计算结果： ");
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p)
        Line(out, net.PointName[p] + "：" + core::FormatMask(net.PointH[p], "0.000"));
    return {std::nullopt, std::move(out)};
}

bool SolveCorrections(const LevellingNetwork &net, Route route, std::vector<double> &x) {
    x.assign(static_cast<std::size_t>(net.UnknownCount) + 1, 0.0);
    if (route == Route::Dense)
        return SolveDense(net, x);
    std::vector<SparseRow> rows;
    std::vector<double> U;
    BuildNormals(net, rows, U);
    return SolveSparse(std::move(rows), std::move(U), x);
}

std::vector<std::string> UntiedPoints(const LevellingNetwork &net) {
    std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(net.PointCount) + 1);
    for (int j = 1; j <= net.ObsCount; ++j) {
        neighbours[net.ObsFrom[j]].push_back(net.ObsTo[j]);
        neighbours[net.ObsTo[j]].push_back(net.ObsFrom[j]);
    }
    std::vector<char> tied(static_cast<std::size_t>(net.PointCount) + 1, 0);
    std::vector<int> queue;
    for (int k = 1; k <= net.KnownCount; ++k) {
        tied[k] = 1;
        queue.push_back(k);
    }
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (int next : neighbours[queue[head]])
            if (!tied[next]) {
                tied[next] = 1;
                queue.push_back(next);
            }
    std::vector<std::string> untied;
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p)
        if (!tied[p])
            untied.push_back(net.PointName[p]);
    return untied;
}

ComputeOutcome Adjust(LevellingNetwork &net, Route route) {
    if (auto message = CheckSomethingToCompute(net))
        return {std::move(message), {}};
    for (int j = 1; j <= net.ObsCount; ++j)
        if (!(net.ObsDist[j] > 0))
            return {"观测数据第" + std::to_string(j) + "行的距离必须大于0,请检查", {}};
    // A group of points tied to no known height has no unique solution; left to the elimination
    // it would print corrections of 0 for every point, the well-tied ones included.
    const std::vector<std::string> untied = UntiedPoints(net);
    if (!untied.empty()) {
        std::string message = "下列未知点与已知点之间没有观测值联系,无法平差,请检查：";
        for (std::size_t i = 0; i < untied.size() && i < kMaxNamesInMessage; ++i)
            message += untied[i] + "，";
        if (untied.size() > kMaxNamesInMessage)
            message += "等共" + std::to_string(untied.size()) + "个点";
        return {std::move(message), {}};
    }

    std::vector<double> x;
    if (!SolveCorrections(net, route, x))
        return {"法方程无法求解,请检查观测数据", {}};
    std::vector<double> adjusted = net.PointH;
    for (int k = 1; k <= net.UnknownCount; ++k)
        adjusted[net.KnownCount + k] = net.PointH[net.KnownCount + k] + x[k];
    if (!AllFinite(x) || !AllFinite(adjusted))
        return {kNotFinite, {}};

    std::string out;
    Line(out, "平差计算结果：");
    Line(out, "点号   初始高程(m)  高程改正数(m)  平差后高程(m)");
    for (int k = 1; k <= net.UnknownCount; ++k) {
        const int p = net.KnownCount + k;
        Line(out, net.PointName[p] + "       " + core::FormatMask(net.PointH[p], "0.0000") +
                      "      " + core::FormatMask(x[k], "0.0000") + "        " +
                      core::FormatMask(adjusted[p], "0.0000"));
    }
    out += kLineEnd;
    net.PointH = std::move(adjusted);
    return {std::nullopt, std::move(out)};
}

} // namespace shui_calc
