// shui: levelling network adjustment, the arithmetic behind the window: numbering the points of
// the entered network, approximate heights, the weighted least-squares adjustment and the report.
#include "levelling/shui_calc.h"

#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "levelling/mdlAdjust.h"
#include "levelling/network_factor.h"

#include <algorithm>
#include <optional>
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

Fault RowFault(Fault::Kind kind, std::size_t row) { return Fault{kind, row, {}}; }

// Point numbers by name: open addressing on the names' hashes, the names themselves kept once,
// in the network's list. A million lookups of a large network's observations cost a few
// milliseconds here.
class PointNumbers {
public:
    explicit PointNumbers(const LevellingNetwork &net, std::size_t expected) : net_(net) {
        std::size_t size = 16;
        while (size < expected * 2)
            size *= 2;
        slots_.assign(size, Slot{});
    }

    // The number of the first point called `name`, 0 if there is none.
    int Find(std::string_view name) const {
        const std::size_t hash = std::hash<std::string_view>{}(name);
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot &slot = slots_[i];
            if (slot.number == 0)
                return 0;
            if (slot.hash == hash && net_.PointName[slot.number] == name)
                return slot.number;
        }
    }

    static std::size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

    // Asks for the slot of a name to come into the cache: numbering a large network waits on
    // the memory of its slots more than on anything else.
    void Prefetch([[maybe_unused]] std::size_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#endif
    }

    // Remembers `number` for `name` unless the name already has one; the name's number.
    int Add(std::string_view name, int number) { return Add(name, Hash(name), number); }
    int Add(std::string_view name, std::size_t hash, int number) {
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot &slot = slots_[i];
            if (slot.number == 0) {
                slot = {hash, number};
                if (++count_ * 2 > slots_.size())
                    Grow();
                return number;
            }
            if (slot.hash == hash && net_.PointName[slot.number] == name)
                return slot.number;
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        int number = 0;
    };

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot &slot : old) {
            if (slot.number == 0)
                continue;
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].number != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    const LevellingNetwork &net_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// The number of the point called `name` (whose hash is `hash`), numbered next if it is new.
int AddPoint(LevellingNetwork &net, PointNumbers &numbers, const std::string &name,
             std::size_t hash) {
    const int number = numbers.Add(name, hash, net.PointCount + 1);
    if (number == net.PointCount + 1) {
        net.PointName.push_back(name);
        net.PointH.push_back(0.0);
        ++net.PointCount;
    }
    return number;
}

std::optional<Fault> CheckSomethingToCompute(const LevellingNetwork &net) {
    if (net.ObsCount == 0)
        return Fault{Fault::Kind::NoObservations};
    if (net.UnknownCount == 0)
        return Fault{Fault::Kind::NoUnknownPoints};
    return std::nullopt;
}

// The unknowns (counted from 0) an observation ties, with the coefficients of its row of the
// design matrix: +1 for the fore point, -1 for the back point, set exactly as the dense design
// matrix has them (the -1 written after the +1, so an observation from a point to itself has -1
// alone). count 0: a run between two known points, which ties no unknown.
struct DesignRow {
    int count = 0;
    int unknown[2] = {0, 0};
    double a[2] = {0, 0};
};

DesignRow RowOf(const LevellingNetwork &net, int j) {
    DesignRow row;
    const int to = net.ObsTo[j];
    const int from = net.ObsFrom[j];
    if (to > net.KnownCount && from > net.KnownCount && to == from) {
        row.count = 1;
        row.unknown[0] = from - net.KnownCount - 1;
        row.a[0] = -1;
        return row;
    }
    if (to > net.KnownCount) {
        row.unknown[row.count] = to - net.KnownCount - 1;
        row.a[row.count++] = 1;
    }
    if (from > net.KnownCount) {
        row.unknown[row.count] = from - net.KnownCount - 1;
        row.a[row.count++] = -1;
    }
    return row;
}

// l(j) of the observation equation v(j) = a(j)·x - l(j) at the current heights.
double AbsoluteTerm(const LevellingNetwork &net, int j) {
    return -(net.PointH[net.ObsTo[j]] - net.PointH[net.ObsFrom[j]] - net.ObsDh[j]);
}

// The factored normal matrix AᵀPA of the observation equations with P = 1/dist, and x.
struct SparseSolution {
    network_factor::Factor factor;
    std::vector<double> x; // element k for unknown k = 1..UnknownCount
};

std::optional<SparseSolution> SolveSparse(const LevellingNetwork &net) {
    const int t = net.UnknownCount;
    std::vector<network_factor::Entry> lower;
    lower.reserve(static_cast<std::size_t>(net.ObsCount) * 3);
    std::vector<double> U(static_cast<std::size_t>(t), 0.0);
    for (int j = 1; j <= net.ObsCount; ++j) {
        const DesignRow row = RowOf(net, j);
        const double w = 1 / net.ObsDist[j];
        const double l = AbsoluteTerm(net, j);
        for (int a = 0; a < row.count; ++a) {
            U[row.unknown[a]] += row.a[a] * w * l;
            for (int b = 0; b < row.count; ++b)
                if (row.unknown[a] >= row.unknown[b])
                    lower.push_back({row.unknown[a], row.unknown[b], row.a[a] * w * row.a[b]});
        }
    }
    auto factor = network_factor::Factor::Compute(t, lower);
    if (!factor)
        return std::nullopt;
    std::vector<double> solved = factor->Solve(U);
    std::vector<double> x(static_cast<std::size_t>(t) + 1, 0.0);
    std::copy(solved.begin(), solved.end(), x.begin() + 1);
    return SparseSolution{std::move(*factor), std::move(x)};
}

// The residuals and cofactors of an adjustment: `net` still holds the heights the corrections
// apply to.
AdjustmentDetail Detail(const LevellingNetwork &net, const std::vector<double> &x,
                        network_factor::Factor &factor) {
    AdjustmentDetail detail;
    factor.ComputeSelectedInverse();
    const std::vector<double> q = factor.InverseDiagonal();
    detail.corrections = x;
    detail.pointCofactors.assign(1, 0.0);
    detail.pointCofactors.insert(detail.pointCofactors.end(), q.begin(), q.end());
    detail.residuals.assign(static_cast<std::size_t>(net.ObsCount) + 1, 0.0);
    detail.observationCofactors.assign(static_cast<std::size_t>(net.ObsCount) + 1, 0.0);
    for (int j = 1; j <= net.ObsCount; ++j) {
        const DesignRow row = RowOf(net, j);
        // Q(a, b) of the row's unknowns: the diagonal from q, the one element off it looked up
        // once (it serves as Q(b, a) too).
        double offDiagonal = 0;
        if (row.count == 2)
            offDiagonal = factor.InverseAt(row.unknown[0], row.unknown[1]).value_or(0.0);
        double ax = 0, aqa = 0;
        for (int a = 0; a < row.count; ++a) {
            ax += row.a[a] * x[row.unknown[a] + 1];
            for (int b = 0; b < row.count; ++b)
                aqa += row.a[a] * row.a[b] *
                       (a == b ? q[static_cast<std::size_t>(row.unknown[a])] : offDiagonal);
        }
        detail.residuals[j] = ax - AbsoluteTerm(net, j);
        detail.observationCofactors[j] = aqa;
    }
    return detail;
}

Outcome<std::vector<double>> SolveDense(const LevellingNetwork &net) {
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
    if (reported)
        return Fault{Fault::Kind::Singular};
    std::vector<double> x(static_cast<std::size_t>(t) + 1, 0.0);
    for (int k = 1; k <= t; ++k)
        x[k] = VecX(k);
    return x;
}

} // namespace

std::string MessageOf(const Fault &fault) {
    using Kind = Fault::Kind;
    switch (fault.kind) {
    case Kind::IncompleteEntry:
        return "输入数据不完整，请重新输入";
    case Kind::EmptyKnownName:
        return "已知点输入有误,请检查";
    case Kind::EmptyPointName:
        return "数据输入有误,请检查";
    case Kind::BadKnownHeight:
        return RowMessage("已知点", fault.row, "高程");
    case Kind::BadHeightDifference:
        return RowMessage("观测数据", fault.row, "高差");
    case Kind::BadDistance:
        return RowMessage("观测数据", fault.row, "距离");
    case Kind::NoObservations:
        return "没有观测值,无法计算,请录入观测数据并读入";
    case Kind::NoUnknownPoints:
        return "没有未知点,无法计算,请检查";
    case Kind::DistanceNotPositive:
        return "观测数据第" + std::to_string(fault.row) + "行的距离必须大于0,请检查";
    case Kind::UntiedPoints: {
        std::string message = "下列未知点与已知点之间没有观测值联系,无法平差,请检查：";
        for (std::size_t i = 0; i < fault.points.size() && i < kMaxNamesInMessage; ++i)
            message += fault.points[i] + "，";
        if (fault.points.size() > kMaxNamesInMessage)
            message += "等共" + std::to_string(fault.points.size()) + "个点";
        return message;
    }
    case Kind::Singular:
        return "法方程无法求解,请检查观测数据";
    case Kind::NotFinite:
        return std::string(core::kNotFiniteMessage);
    }
    return "";
}

Outcome<ObservationRow> EnterObservation(ObservationRow typed) {
    if (typed.from.empty() || typed.to.empty() || typed.dh.empty())
        return Fault{Fault::Kind::IncompleteEntry};
    if (typed.dist.empty())
        typed.dist = "1";
    return typed;
}

Outcome<KnownRow> EnterKnown(KnownRow typed) {
    if (typed.name.empty() || typed.height.empty())
        return Fault{Fault::Kind::IncompleteEntry};
    return typed;
}

int Order(const LevellingNetwork &net, std::string_view name) {
    for (int k = 1; k <= net.PointCount; ++k)
        if (net.PointName[k] == name)
            return k;
    return 0;
}

Outcome<std::string> ReadNetwork(const std::vector<KnownRow> &known,
                                 const std::vector<ObservationRow> &observations,
                                 LevellingNetwork &net, ReportText text) {
    net = LevellingNetwork{};
    // A read that stops half-way leaves no half-numbered network behind for the later commands
    // to compute on: they find an empty one and say so.
    const auto fail = [&net](Fault fault) -> Outcome<std::string> {
        net = LevellingNetwork{};
        return fault;
    };
    net.KnownCount = static_cast<int>(known.size());
    net.ObsCount = static_cast<int>(observations.size());
    net.PointName.reserve(known.size() + observations.size() / 2 + 1);
    net.PointH.reserve(known.size() + observations.size() / 2 + 1);
    // Working lists sized by the real point count as points are numbered: a known point that no
    // observation uses must not push the numbering past the end of the heights.
    PointNumbers numbers(net, known.size() + observations.size() / 2);
    for (const KnownRow &row : known) {
        if (row.name.empty())
            return fail(Fault{Fault::Kind::EmptyKnownName});
        net.PointName.push_back(row.name);
        net.PointH.push_back(0.0);
        ++net.PointCount;
        numbers.Add(row.name, net.PointCount); // a repeated name keeps its first number
    }
    net.ObsFrom.resize(observations.size() + 1, 0);
    net.ObsTo.resize(observations.size() + 1, 0);
    // Back points, then fore points, each in row order; the names hashed first, so that each
    // name's slot is asked for a few rows before it is needed.
    constexpr std::size_t kAhead = 16;
    std::vector<std::size_t> hashes(observations.size());
    for (const bool back : {true, false}) {
        const auto nameOf = [back](const ObservationRow &row) -> const std::string & {
            return back ? row.from : row.to;
        };
        for (std::size_t j = 0; j < observations.size(); ++j)
            hashes[j] = PointNumbers::Hash(nameOf(observations[j]));
        std::vector<int> &ends = back ? net.ObsFrom : net.ObsTo;
        for (std::size_t j = 0; j < observations.size(); ++j) {
            const std::string &name = nameOf(observations[j]);
            if (name.empty())
                return fail(Fault{Fault::Kind::EmptyPointName});
            if (j + kAhead < observations.size())
                numbers.Prefetch(hashes[j + kAhead]);
            ends[j + 1] = AddPoint(net, numbers, name, hashes[j]);
        }
    }
    net.UnknownCount = net.PointCount - net.KnownCount;

    for (std::size_t k = 0; k < known.size(); ++k) {
        const auto h = core::ParseNumberStrict(known[k].height);
        if (!h)
            return fail(RowFault(Fault::Kind::BadKnownHeight, k + 1));
        net.PointH[k + 1] = *h;
    }
    net.ObsDh.resize(observations.size() + 1, 0.0);
    net.ObsDist.resize(observations.size() + 1, 0.0);
    for (std::size_t j = 0; j < observations.size(); ++j) {
        const ObservationRow &row = observations[j];
        const auto dh = row.dhValue ? row.dhValue : core::ParseNumberStrict(row.dh);
        if (!dh)
            return fail(RowFault(Fault::Kind::BadHeightDifference, j + 1));
        const auto dist = row.distValue ? row.distValue : core::ParseNumberStrict(row.dist);
        if (!dist)
            return fail(RowFault(Fault::Kind::BadDistance, j + 1));
        net.ObsDh[j + 1] = *dh;
        net.ObsDist[j + 1] = *dist;
    }
    if (text == ReportText::Skipped)
        return std::string();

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
    return out;
}

Outcome<std::string> ApproximateHeights(LevellingNetwork &net, ReportText text) {
    if (auto fault = CheckSomethingToCompute(net))
        return *fault;
    // Each point's observations in observation order (compressed rows): the first of them that
    // ties it to a lower-numbered point is the first a scan of every observation would meet.
    std::vector<int> start(static_cast<std::size_t>(net.PointCount) + 2, 0);
    for (int j = 1; j <= net.ObsCount; ++j) {
        ++start[net.ObsFrom[j] + 1];
        if (net.ObsTo[j] != net.ObsFrom[j])
            ++start[net.ObsTo[j] + 1];
    }
    for (int p = 1; p <= net.PointCount + 1; ++p)
        start[p] += start[p - 1];
    std::vector<int> next(start.begin(), start.end() - 1);
    std::vector<int> incident(static_cast<std::size_t>(start[net.PointCount + 1]));
    for (int j = 1; j <= net.ObsCount; ++j) {
        incident[next[net.ObsFrom[j]]++] = j;
        if (net.ObsTo[j] != net.ObsFrom[j])
            incident[next[net.ObsTo[j]]++] = j;
    }
    std::vector<double> h = net.PointH;
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p) {
        for (int i = start[p]; i < start[p + 1]; ++i) {
            const int j = incident[i];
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
    if (!core::AllFinite(h))
        return Fault{Fault::Kind::NotFinite};
    net.PointH = std::move(h);
    if (text == ReportText::Skipped)
        return std::string();

    std::string out;
    Line(out, "   近似高程计算结果： ");
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p)
        Line(out, net.PointName[p] + "：" + core::FormatMask(net.PointH[p], "0.000"));
    return out;
}

Outcome<std::vector<double>> SolveCorrections(const LevellingNetwork &net, Route route) {
    if (route == Route::Dense)
        return SolveDense(net);
    auto solved = SolveSparse(net);
    if (!solved)
        return Fault{Fault::Kind::Singular};
    return std::move(solved->x);
}

std::vector<std::string> UntiedPoints(const LevellingNetwork &net) {
    // Each point's neighbours in one list (compressed rows), searched from every known point.
    std::vector<int> start(static_cast<std::size_t>(net.PointCount) + 2, 0);
    for (int j = 1; j <= net.ObsCount; ++j) {
        ++start[net.ObsFrom[j] + 1];
        ++start[net.ObsTo[j] + 1];
    }
    for (int p = 0; p <= net.PointCount; ++p)
        start[p + 1] += start[p];
    std::vector<int> neighbours(static_cast<std::size_t>(start.back()));
    {
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int j = 1; j <= net.ObsCount; ++j) {
            neighbours[next[net.ObsFrom[j]]++] = net.ObsTo[j];
            neighbours[next[net.ObsTo[j]]++] = net.ObsFrom[j];
        }
    }
    std::vector<char> tied(static_cast<std::size_t>(net.PointCount) + 1, 0);
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(net.PointCount));
    for (int k = 1; k <= net.KnownCount; ++k) {
        tied[k] = 1;
        queue.push_back(k);
    }
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (int e = start[queue[head]]; e < start[queue[head] + 1]; ++e)
            if (!tied[neighbours[e]]) {
                tied[neighbours[e]] = 1;
                queue.push_back(neighbours[e]);
            }
    std::vector<std::string> untied;
    for (int p = net.KnownCount + 1; p <= net.PointCount; ++p)
        if (!tied[p])
            untied.push_back(net.PointName[p]);
    return untied;
}

Outcome<std::string> Adjust(LevellingNetwork &net, Route route, AdjustmentDetail *detail,
                            ReportText text) {
    if (auto fault = CheckSomethingToCompute(net))
        return *fault;
    for (int j = 1; j <= net.ObsCount; ++j)
        if (!(net.ObsDist[j] > 0))
            return RowFault(Fault::Kind::DistanceNotPositive, static_cast<std::size_t>(j));
    // A group of points tied to no known height has no unique solution; left to the elimination
    // it would print corrections of 0 for every point, the well-tied ones included.
    std::vector<std::string> untied = UntiedPoints(net);
    if (!untied.empty())
        return Fault{Fault::Kind::UntiedPoints, 0, std::move(untied)};

    std::optional<SparseSolution> sparse;
    std::vector<double> x;
    if (route == Route::Sparse || detail != nullptr) {
        sparse = SolveSparse(net);
        if (!sparse)
            return Fault{Fault::Kind::Singular};
    }
    if (route == Route::Sparse) {
        x = sparse->x;
    } else {
        auto solved = SolveDense(net);
        if (const Fault *fault = core::FaultOf(solved))
            return *fault;
        x = std::move(*core::ResultOf(solved));
    }
    std::vector<double> adjusted = net.PointH;
    for (int k = 1; k <= net.UnknownCount; ++k)
        adjusted[net.KnownCount + k] = net.PointH[net.KnownCount + k] + x[k];
    if (!core::AllFinite(x) || !core::AllFinite(adjusted))
        return Fault{Fault::Kind::NotFinite};

    std::string out;
    if (text == ReportText::Skipped) {
        if (detail != nullptr)
            *detail = Detail(net, x, sparse->factor);
        net.PointH = std::move(adjusted);
        return out;
    }
    Line(out, "平差计算结果：");
    Line(out, "点号   初始高程(m)  高程改正数(m)  平差后高程(m)");
    for (int k = 1; k <= net.UnknownCount; ++k) {
        const int p = net.KnownCount + k;
        Line(out, net.PointName[p] + "       " + core::FormatMask(net.PointH[p], "0.0000") +
                      "      " + core::FormatMask(x[k], "0.0000") + "        " +
                      core::FormatMask(adjusted[p], "0.0000"));
    }
    out += kLineEnd;
    if (detail != nullptr)
        *detail = Detail(net, x, sparse->factor);
    net.PointH = std::move(adjusted);
    return out;
}

} // namespace shui_calc
