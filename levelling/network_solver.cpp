// network_solver: the normal equations of a levelling network's observation equations, formed
// observation by observation in sparse form and solved by elimination, fewest neighbours first.
#include "levelling/network_solver.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace network_solver {

namespace {

using SparseRow = std::vector<std::pair<int, double>>;

double ValueAt(const SparseRow &row, int col) {
    auto it = std::lower_bound(row.begin(), row.end(), std::pair<int, double>{col, -HUGE_VAL});
    return it != row.end() && it->first == col ? it->second : 0.0;
}

} // namespace

NormalEquations::NormalEquations(int unknownCount, std::size_t expectedObservations)
    : unknownCount_(unknownCount), U_(static_cast<std::size_t>(unknownCount) + 1, 0.0) {
    // A levelling observation ties at most two unknowns: four products each.
    terms_.reserve(expectedObservations * 4);
}

void NormalEquations::AddObservation(std::initializer_list<Coefficient> terms, double l, double w) {
    for (const Coefficient &a : terms) {
        const double aw = a.value * w;
        for (const Coefficient &b : terms)
            terms_.push_back({a.unknown, b.unknown, aw * b.value});
        U_[a.unknown] = U_[a.unknown] + aw * l;
    }
}

std::vector<NormalEquations::SparseRow> NormalEquations::AssembleRows() {
    // Stable: the products of one element keep the order of their observations.
    std::stable_sort(terms_.begin(), terms_.end(), [](const Term &x, const Term &y) {
        return x.i != y.i ? x.i < y.i : x.j < y.j;
    });
    std::vector<SparseRow> rows(static_cast<std::size_t>(unknownCount_) + 1);
    for (const Term &term : terms_) {
        SparseRow &row = rows[term.i];
        if (!row.empty() && row.back().first == term.j)
            row.back().second = row.back().second + term.value;
        else
            row.push_back({term.j, 0.0 + term.value});
    }
    // The products are summed; the elimination needs the room.
    std::vector<Term>().swap(terms_);
    return rows;
}

std::optional<std::vector<double>> NormalEquations::Solve() && {
    std::vector<SparseRow> rows = AssembleRows();
    std::vector<double> U = std::move(U_);
    const int t = unknownCount_;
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
            return std::nullopt;
        SparseRow others;
        others.reserve(rowK.size());
        for (const auto &entry : rowK)
            if (entry.first != k)
                others.push_back(entry);
        // A multiplier of exactly zero changes nothing, so only the neighbours of k are touched.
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
    return solved;
}

} // namespace network_solver
