// helmert: the helmert2d and helmert3d jobs, transformation parameters fitted from common points
// (four-parameter plane, seven-parameter Bursa-Wolf) and applied to point lists, through the
// same fits as zbxt's parameter page.
#include "cli/jobs.h"

#include "core/finite.h"
#include "tools/helmert_calc.h"

#include <fstream>
#include <iterator>
#include <ostream>

namespace cli {

const std::string_view kHelmert2dUsage =
    "用法：vantrel-cli helmert2d --fit COMMON [--params-out FILE] [--apply IN] [-o OUT]\n"
    "      vantrel-cli helmert2d --params FILE --apply IN [-o OUT]\n"
    "  平面四参数：x2 = dx + (1+m)(x1 cosθ - y1 sinθ)，y2 = dy + (1+m)(x1 sinθ + y1 cosθ)\n"
    "  --fit COMMON     公共点 name,x1,y1,x2,y2，最小二乘求参数；不带 --apply 时输出\n"
    "                   name,vx,vy（残差 = 拟合值 - 已知值，m）\n"
    "  --params-out FILE 写参数 dx、dy（m）、rotation_sec（秒）、scale_ppm、rms，每行 key=value\n"
    "  --params FILE    读参数文件（不与 --fit 同用）\n"
    "  --apply IN       点 name,x,y 转换后输出 name,x,y\n"
    "  --decimals N     长度小数位，默认 4\n";

const std::string_view kHelmert3dUsage =
    "用法：vantrel-cli helmert3d --fit COMMON [--params-out FILE] [--apply IN] [-o OUT]\n"
    "      vantrel-cli helmert3d --params FILE --apply IN [-o OUT]\n"
    "  空间七参数（布尔莎），坐标框架旋转约定（PROJ 的 coordinate_frame），小角度旋转矩阵\n"
    "  --fit COMMON     公共点 name,X1,Y1,Z1,X2,Y2,Z2（地心坐标，m）；不带 --apply 时输出\n"
    "                   name,vx,vy,vz（残差 = 拟合值 - 已知值，m）\n"
    "  --params-out FILE 写参数 tx、ty、tz（m）、rx、ry、rz（秒）、scale_ppm、rms\n"
    "  --params FILE    读参数文件（不与 --fit 同用）\n"
    "  --apply IN       点 name,X,Y,Z 转换后输出 name,X,Y,Z\n"
    "  --decimals N     长度小数位，默认 4\n";

namespace {

// What differs between the plane and the space job.
template <int D> struct Model;

// The plane case: a common point has four numeric fields (x1, y1, x2, y2), and a point to
// transform has two.
template <> struct Model<2> {
    using Params = helmert_calc::Plane4;
    using Pair = helmert_calc::PlanePair;
    static std::string_view Usage() { return kHelmert2dUsage; }
    static std::vector<std::string> CommonHeader() { return {"name", "vx", "vy"}; }
    static std::vector<std::string> PointHeader() { return {"name", "x", "y"}; }
    static auto ReadCommon(const std::string &path, Context &ctx) {
        return ReadTable(path, ctx, {1, 2, 3, 4});
    }
    static auto ReadPoints(const std::string &path, Context &ctx) {
        return ReadTable(path, ctx, {1, 2});
    }
    // Takes the first four numbers in order. Numbers guarantees that each kept row has 2 * D
    // values.
    static Pair MakePair(const std::vector<double> &v) { return {v[0], v[1], v[2], v[3]}; }
    static auto Fit(const std::vector<Pair> &p) { return helmert_calc::FitPlane4(p, {}); }
    static auto Read(std::string_view text) { return helmert_calc::ReadPlane4(text); }
    // The result is returned as a vector so that RunHelmert handles both dimensions with the same
    // loop.
    static std::vector<double> Apply(const Params &p, const std::vector<double> &v) {
        const auto r = helmert_calc::ApplyPlane4(p, v[0], v[1]);
        return {r[0], r[1]};
    }
};

// The space case: six numbers per common point, the first three in the source frame and the next
// three in the target frame, and three per point to transform.
template <> struct Model<3> {
    using Params = helmert_calc::Bursa7;
    using Pair = helmert_calc::SpacePair;
    static std::string_view Usage() { return kHelmert3dUsage; }
    static std::vector<std::string> CommonHeader() { return {"name", "vx", "vy", "vz"}; }
    static std::vector<std::string> PointHeader() { return {"name", "X", "Y", "Z"}; }
    static auto ReadCommon(const std::string &path, Context &ctx) {
        return ReadTable(path, ctx, {1, 2, 3, 4, 5, 6});
    }
    static auto ReadPoints(const std::string &path, Context &ctx) {
        return ReadTable(path, ctx, {1, 2, 3});
    }
    // Splits the row into the source triple v[0..2] and the target triple v[3..5].
    static Pair MakePair(const std::vector<double> &v) {
        return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    }
    static auto Fit(const std::vector<Pair> &p) { return helmert_calc::FitBursa7(p, {}); }
    static auto Read(std::string_view text) { return helmert_calc::ReadBursa7(text); }
    static std::vector<double> Apply(const Params &p, const std::vector<double> &v) {
        const auto r = helmert_calc::ApplyBursa7(p, {v[0], v[1], v[2]});
        return {r[0], r[1], r[2]};
    }
};

// The numeric fields 1 ... count of every record; nothing after telling every bad field.
std::optional<std::vector<std::vector<double>>> Numbers(const Table &table, int count,
                                                        Context &ctx) {
    std::vector<std::vector<double>> rows;
    bool ok = true;
    for (const Record &record : table.records) {
        std::vector<double> row;
        for (int c = 1; c <= count; ++c) {
            const auto v = NumberField(ctx, table, record, static_cast<std::size_t>(c));
            if (!v) {
                ok = false;
                break;
            }
            row.push_back(*v);
        }
        // One row is pushed per record, so rows[i] belongs to table.records[i]. RunHelmert relies
        // on this to take names by index.
        rows.push_back(std::move(row));
    }
    if (!ok)
        return std::nullopt;
    return rows;
}

// Gets parameters either by fitting common points or by reading a parameter file, then optionally
// applies them to a point list. The output is the transformed points when --apply is given, and
// otherwise the residual table.
template <int D> int RunHelmert(const std::vector<std::string> &args, Context &ctx) {
    using M = Model<D>;
    static constexpr OptionRule kRules[] = {{"--fit", true},   {"--params-out", true},
                                            {"--apply", true}, {"--params", true},
                                            {"-o", true},      {"--decimals", true}};
    std::string error;
    const auto options = ParseOptions(args, kRules, error);
    if (!options)
        return UsageError(ctx, error, M::Usage());
    const std::string *fitPath = options->Value("--fit");
    const std::string *paramsPath = options->Value("--params");
    const std::string *applyPath = options->Value("--apply");
    const std::string *paramsOut = options->Value("--params-out");
    // All inputs are given through options, so any positional argument is rejected.
    if (!options->Positional().empty())
        return UsageError(ctx, "多余的参数：" + options->Positional().front(), M::Usage());
    // Exactly one source of parameters is allowed: both --fit and --params, or neither, is an
    // error.
    if ((fitPath == nullptr) == (paramsPath == nullptr))
        return UsageError(ctx, "需要 --fit 或 --params 之一", M::Usage());
    // Parameters read from a file produce no output unless they are applied.
    if (paramsPath != nullptr && applyPath == nullptr)
        return UsageError(ctx, "--params 需与 --apply 同用", M::Usage());
    // Parameter text exists only after a fit, so --params-out needs --fit.
    if (paramsOut != nullptr && fitPath == nullptr)
        return UsageError(ctx, "--params-out 需与 --fit 同用", M::Usage());
    const auto decimals = Decimals(*options, ctx, M::Usage());
    if (!decimals)
        return kUsage;
    const int n = *decimals;

    // Filled by whichever branch runs below, before any use.
    typename M::Params params;
    std::string fitOutput;
    std::string paramsText;
    if (fitPath != nullptr) {
        const auto table = M::ReadCommon(*fitPath, ctx);
        if (!table)
            return kFault;
        // 2 * D numbers per common point: four in the plane case, six in space.
        const auto rows = Numbers(*table, 2 * D, ctx);
        if (!rows)
            return kFault;
        std::vector<typename M::Pair> pairs;
        for (const auto &row : *rows)
            pairs.push_back(M::MakePair(row));
        const auto fitted = M::Fit(pairs);
        if (const auto *fault = core::FaultOf(fitted)) {
            ctx.err << table->source << "：" << helmert_calc::MessageOf(*fault) << '\n';
            return kFault;
        }
        const auto &fit = *core::ResultOf(fitted);
        params = fit.params;
        paramsText = helmert_calc::ParamsText(params, fit.rms);
        CsvWriter csv(M::CommonHeader());
        // Names are taken by index, so residual i is paired with record i of the common table.
        for (std::size_t i = 0; i < fit.residuals.size(); ++i) {
            std::vector<std::string> fields{table->records[i].fields.front()};
            for (double v : fit.residuals[i])
                fields.push_back(Fixed(v, n));
            csv.Row(fields);
        }
        fitOutput = csv.Text();
        // With no redundancy the residuals carry no check. This is only a warning, and the run
        // still succeeds.
        if (fit.redundancy == 0)
            ctx.err << "注意：公共点数只够解算参数，没有多余观测，残差不能检核参数\n";
    } else {
        std::ifstream file(*paramsPath, std::ios::binary);
        if (!file) {
            ctx.err << *paramsPath << "：无法读取参数文件\n";
            return kFault;
        }
        // Reads the whole file as one string for the parameter reader.
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        const auto read = M::Read(text);
        if (const auto *fault = core::FaultOf(read)) {
            ctx.err << *paramsPath << "：" << helmert_calc::MessageOf(*fault) << '\n';
            return kFault;
        }
        params = *core::ResultOf(read);
    }

    // The residual table is the output only without --apply. With both --fit and --apply, the
    // residuals are replaced by the transformed points.
    std::string output = fitOutput;
    if (applyPath != nullptr) {
        const auto table = M::ReadPoints(*applyPath, ctx);
        if (!table)
            return kFault;
        const auto rows = Numbers(*table, D, ctx);
        if (!rows)
            return kFault;
        CsvWriter csv(M::PointHeader());
        bool anyFault = false;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const std::vector<double> carried = M::Apply(params, (*rows)[i]);
            // A record whose result is not finite is reported and skipped, and the loop goes on so
            // every such record is told.
            if (!core::AllFinite(carried)) {
                RecordFault(ctx, *table, table->records[i], "数值超出计算范围");
                anyFault = true;
                continue;
            }
            std::vector<std::string> fields{table->records[i].fields.front()};
            for (double v : carried)
                fields.push_back(Fixed(v, n));
            csv.Row(fields);
        }
        if (anyFault)
            return kFault;
        output = csv.Text();
    }
    // The parameter file is written only after fitting and applying have both succeeded. A write
    // failure stops the run before the main output is written.
    if (paramsOut != nullptr && !WriteFileAtomically(*paramsOut, paramsText, ctx))
        return kFault;
    return WriteOutput(*options, output, ctx);
}

} // namespace

// Instantiates the shared job with the plane model.
int RunHelmert2d(const std::vector<std::string> &args, Context &ctx) {
    return RunHelmert<2>(args, ctx);
}

// Instantiates the shared job with the space model.
int RunHelmert3d(const std::vector<std::string> &args, Context &ctx) {
    return RunHelmert<3>(args, ctx);
}

} // namespace cli
