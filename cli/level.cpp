// level: the levelling network adjustment of the shui window from files: known heights and
// observations (or a dini raw file), heights and their standard deviations out, and the
// window's whole report with its precision block on request.
#include "cli/jobs.h"

#include "core/memory_field_source.h"
#include "core/text_codec.h"
#include "levelling/dini_calc.h"
#include "levelling/level_class.h"
#include "levelling/level_io.h"
#include "levelling/level_precision.h"
#include "levelling/shui_calc.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

namespace cli {

const std::string_view kLevelUsage =
    "用法：vantrel-cli level --known KNOWN (--obs OBS | --dini RAW.dat) [--class NAME]\n"
    "                        [--unit m|km] [--decimals N] [--report FILE] [-o OUT]\n"
    "  --known KNOWN  已知点，每行 name,height（m）\n"
    "  --obs OBS      观测值，每行 from,to,dh[,dist[,stations]]；缺距离按 1 计\n"
    "  --dini RAW     由 dini 电子水准仪原始记录取观测值，经转点合并为测段（同“送入平差”）\n"
    "  --class NAME   等级：国家二等（默认）、国家三等、国家四等、城市轨道交通二等\n"
    "  --unit m|km    距离列的单位，默认 m；权 p = 1/L，L 以 km 计\n"
    "  --report FILE  写出与窗口相同的完整报告（含精度评定），GB18030 编码，CR LF\n"
    "  输出 name,height,sigma（m，N 位小数，默认 4）：已知点按文件顺序（sigma 为 0），\n"
    "  再按 OBS 中首次出现的顺序列出未知点；多余观测数为 0 时 sigma 为空\n";

namespace {

// Checks first that the path is a regular file, so a missing file or a directory gets one message.
// Then it reads the raw bytes and decodes them to UTF-8.
std::optional<std::string> ReadRaw(const std::string &path, Context &ctx) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        ctx.err << "无法打开文件：" << path << '\n';
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reaching end of file is expected; only a failure without end of file counts as a read error.
    if (!file && !file.eof()) {
        ctx.err << "读取文件出错：" << path << '\n';
        return std::nullopt;
    }
    // A decoding failure is told here, and the empty result is still returned so that the caller
    // only checks for nothing.
    auto text = core::DecodeToUtf8(bytes);
    if (!text)
        ctx.err << "读取文件出错：" << path << '\n';
    return text;
}

// A calculation's fault on standard error, as the window's message box says it.
template <typename T> const T *ResultOrTell(const shui_calc::Outcome<T> &outcome, Context &ctx) {
    if (const shui_calc::Fault *fault = core::FaultOf(outcome)) {
        ctx.err << shui_calc::MessageOf(*fault) << '\n';
        return nullptr;
    }
    return core::ResultOf(outcome);
}

} // namespace

// Gathers known heights and observations, runs the network through ReadNetwork, ApproximateHeights
// and Adjust in that order on one shared network, and then evaluates precision. It writes name,
// height and sigma, plus the full report when asked for one.
int RunLevel(const std::vector<std::string> &args, Context &ctx) {
    static constexpr OptionRule kRules[] = {
        {"--known", true}, {"--obs", true},      {"--dini", true},   {"--class", true},
        {"--unit", true},  {"--decimals", true}, {"--report", true}, {"-o", true},
    };
    std::string error;
    const auto options = ParseOptions(args, kRules, error);
    if (!options)
        return UsageError(ctx, error, kLevelUsage);
    if (!options->Positional().empty())
        return UsageError(ctx, "多余的参数：" + options->Positional().front(), kLevelUsage);
    if (!options->Has("--known"))
        return UsageError(ctx, "需要 --known", kLevelUsage);
    // Exactly one observation source is allowed.
    if (options->Has("--obs") == options->Has("--dini"))
        return UsageError(ctx, "需要 --obs 或 --dini 之一", kLevelUsage);
    const auto decimals = Decimals(*options, ctx, kLevelUsage);
    if (!decimals)
        return kUsage;
    // The class defaults to 国家二等 and is replaced by the preset --class names.
    level_class::ClassLimits limits = *level_class::Preset("国家二等");
    if (const std::string *name = options->Value("--class")) {
        const auto preset = level_class::Preset(*name);
        if (!preset)
            return UsageError(ctx, "没有这个等级：" + *name, kLevelUsage);
        limits = *preset;
    }
    // The unit only affects the precision evaluation; the distance text itself is passed on
    // unchanged.
    auto unit = level_precision::DistanceUnit::Metres;
    if (const std::string *u = options->Value("--unit")) {
        if (*u == "km")
            unit = level_precision::DistanceUnit::Kilometres;
        else if (*u != "m")
            return UsageError(ctx, "--unit 只能是 m 或 km：" + *u, kLevelUsage);
    }

    // Field 1 is the height. --known was checked above, so Value is not null here.
    const auto knownTable = ReadTable(*options->Value("--known"), ctx, {1});
    if (!knownTable)
        return kFault;
    std::vector<shui_calc::KnownRow> known;
    std::vector<std::string> knownNames;
    bool bad = false;
    // A faulty record is skipped, not fatal, so every bad row in both files is reported before the
    // run stops at the check of bad.
    for (const Record &record : knownTable->records) {
        if (!NumberField(ctx, *knownTable, record, 1)) {
            bad = true;
            continue;
        }
        if (record.fields[0].empty()) {
            RecordFault(ctx, *knownTable, record, "点名为空");
            bad = true;
            continue;
        }
        // The rows carry the original text of name and height, not the parsed number.
        known.push_back({record.fields[0], record.fields[1]});
        knownNames.push_back(record.fields[0]);
    }

    std::vector<shui_calc::ObservationRow> observations;
    if (const std::string *obsPath = options->Value("--obs")) {
        // Fields 2, 3 and 4 are dh, distance and station count.
        const auto obsTable = ReadTable(*obsPath, ctx, {2, 3, 4});
        if (!obsTable)
            return kFault;
        for (const Record &record : obsTable->records) {
            const auto dh = NumberField(ctx, *obsTable, record, 2);
            // A missing distance is read as 1.0, as the usage text promises.
            const auto dist = NumberField(ctx, *obsTable, record, 3, 1.0);
            if (!dh || !dist) {
                bad = true;
                continue;
            }
            if (record.fields[0].empty() || record.fields[1].empty()) {
                RecordFault(ctx, *obsTable, record, "点名为空");
                bad = true;
                continue;
            }
            // Written as a negation so that NaN is rejected along with zero and negative
            // distances.
            if (!(*dist > 0)) {
                RecordFault(ctx, *obsTable, record, "距离必须大于0,请检查");
                bad = true;
                continue;
            }
            // The station count is optional and is checked only when it is present and non-empty.
            if (record.fields.size() > 4 && !record.fields[4].empty() &&
                !NumberField(ctx, *obsTable, record, 4)) {
                bad = true;
                continue;
            }
            // A missing distance is passed on as "1", matching the default checked above.
            const bool hasDist = record.fields.size() > 3 && !record.fields[3].empty();
            observations.push_back({record.fields[0], record.fields[1], record.fields[2],
                                    hasDist ? record.fields[3] : "1"});
        }
    } else {
        // The dini records are converted, merged with the known names read above into sections,
        // and turned into observation rows.
        const auto raw = ReadRaw(*options->Value("--dini"), ctx);
        if (!raw)
            return kFault;
        core::MemoryFieldSource source(*raw);
        dini_calc::SetupItems items;
        const auto outcome = dini_calc::ConvertFile(source, items);
        if (const dini_calc::Fault *fault = core::FaultOf(outcome)) {
            ctx.err << *options->Value("--dini") << "：" << dini_calc::MessageOf(*fault) << '\n';
            return kFault;
        }
        const dini_calc::ConvertedFile &converted = *core::ResultOf(outcome);
        observations = level_io::AdjustmentRows(
            level_io::MergeSections(level_io::SetupLines(converted.setups), knownNames));
    }
    // Checked only after both inputs are read, so faults from the known file and the observation
    // file are told together.
    if (bad)
        return kFault;

    // The report's blocks are written only for a report.
    const std::string *reportPath = options->Value("--report");
    // Without a report, the calculations are asked to skip building the report blocks.
    const auto text =
        reportPath != nullptr ? shui_calc::ReportText::Written : shui_calc::ReportText::Skipped;
    shui_calc::LevellingNetwork net;
    const auto summary = shui_calc::ReadNetwork(known, observations, net, text);
    // Each step stops the run on its fault. The later steps depend on what the earlier ones stored
    // in net.
    if (ResultOrTell(summary, ctx) == nullptr)
        return kFault;
    const auto approximate = shui_calc::ApproximateHeights(net, text);
    if (ResultOrTell(approximate, ctx) == nullptr)
        return kFault;
    shui_calc::AdjustmentDetail detail;
    // detail is filled here for Evaluate to use below.
    const auto adjusted = shui_calc::Adjust(net, shui_calc::Route::Sparse, &detail, text);
    if (ResultOrTell(adjusted, ctx) == nullptr)
        return kFault;
    const level_precision::Precision precision =
        level_precision::Evaluate(net, detail, unit, limits);

    CsvWriter csv({"name", "height", "sigma"});
    // Known points occupy numbers 1 to KnownCount, in file order, and are written with sigma 0.
    for (int k = 1; k <= net.KnownCount; ++k)
        csv.Row({net.PointName[k], Fixed(net.PointH[k], *decimals), Fixed(0, *decimals)});
    std::unordered_map<std::string, int> numbers;
    // Unknown points are numbered KnownCount + 1 to PointCount; the map finds a point's number
    // from its name.
    for (int p = net.PointCount; p > net.KnownCount; --p)
        numbers[net.PointName[p]] = p;
    std::unordered_set<std::string> written;
    // Unknown points are listed in their first appearance in the observations. The set skips
    // repeats, and names missing from the map (the known points) are skipped too.
    for (const auto &row : observations)
        for (const std::string *name : {&row.from, &row.to}) {
            const auto it = numbers.find(*name);
            if (it == numbers.end() || !written.insert(*name).second)
                continue;
            const int p = it->second;
            csv.Row({*name, Fixed(net.PointH[p], *decimals),
                     precision.r > 0 ? Fixed(precision.sigma[p - net.KnownCount] / 1000, *decimals)
                                     : std::string()});
        }

    if (reportPath != nullptr) {
        // The blocks are joined in the order the calculations ran. Each result was checked
        // non-null above.
        const std::string report = *core::ResultOf(summary) + *core::ResultOf(approximate) +
                                   *core::ResultOf(adjusted) +
                                   level_precision::Report(net, precision);
        // If the report cannot be encoded as GB18030, no report file is written and the run fails.
        const auto bytes = core::EncodeGb18030(report);
        if (!bytes) {
            ctx.err << "无法写出报告：" << *reportPath << '\n';
            return kFault;
        }
        // The report is written before the CSV output, and a failure here means no CSV output is
        // written.
        if (!WriteFileAtomically(*reportPath, *bytes, ctx))
            return kFault;
    }
    return WriteOutput(*options, csv.Text(), ctx);
}

} // namespace cli
