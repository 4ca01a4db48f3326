// gauss: Gauss-Krueger projection of a point list, forward (B, L -> x, y) or inverse, with the
// meridian convergence and point scale of every point, through zbxt's projection.
#include "cli/jobs.h"

#include "core/number_input.h"
#include "tools/zbxt_calc.h"

#include <array>
#include <ostream>

namespace cli {

// Printed with every usage error in RunGauss; its option list should stay in step with kRules,
// because ParseOptions accepts only the options named there.
const std::string_view kGaussUsage =
    "用法：vantrel-cli gauss (--forward | --inverse)\n"
    "                        --ellipsoid cgcs2000|wgs84|krassovsky|iag75|A,INVF\n"
    "                        (--cm DEG | --zone-width 3|6) [--zone-prefix]\n"
    "                        [--false-easting M] [--k0 K] [--dms] [--decimals N] IN [-o OUT]\n"
    "  --forward      IN 的行为 name,B,L，输出 name,x,y,convergence,scale\n"
    "  --inverse      IN 的行为 name,x,y，输出 name,B,L,convergence,scale\n"
    "  --cm DEG       中央子午线（十进制度）\n"
    "  --zone-width   按各点经度分带（3°带中央子午线 3n，6°带 6n-3）；反算时带号取自 y 的前缀\n"
    "  --zone-prefix  y 前加带号（仅用于按带宽分带）\n"
    "  --false-easting 东伪偏移，默认 500000 m；--k0 中央子午线长度比，默认 1\n"
    "  --dms          B、L、收敛角以 ddd.mmss 表示（秒取 N 位小数），否则为十进制度（N+5 位小数）\n"
    "  x 北、y 东，单位 m，N 位小数（默认 4）；长度比 N+6 位小数\n";

namespace {

// The number an option gives, or nothing after a usage error.
std::optional<double> OptionNumber(const Options &options, std::string_view name, double whenAbsent,
                                   Context &ctx) {
    // An absent option yields the caller's default, so leaving out --false-easting gives 500000
    // and leaving out --k0 gives 1.
    const std::string *text = options.Value(name);
    if (text == nullptr)
        return whenAbsent;
    const core::NumberInput n = core::ReadNumberInput(*text);
    // Any text that ReadNumberInput classifies as something other than NumberKind::Whole is
    // reported here as a usage error, so the caller only has to return kUsage when it gets nothing
    // back.
    if (n.kind != core::NumberKind::Whole) {
        UsageError(ctx, std::string(name) + " 的值不是数字：" + *text, kGaussUsage);
        return std::nullopt;
    }
    return n.value;
}

// The named ellipsoids in kEllipsoids are tried first. Entries with an empty cliName can never
// match. Otherwise the text is read as "A,INVF", so "6378245,298.3" gives a = 6378245 and invF =
// 298.3.
std::optional<zbxt_calc::Ellipsoid> EllipsoidOption(const std::string &text) {
    for (const auto &item : zbxt_calc::kEllipsoids)
        if (*item.cliName != '\0' && text == item.cliName)
            return item.ellipsoid;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const core::NumberInput a = core::ReadNumberInput(text.substr(0, comma));
    const core::NumberInput invF = core::ReadNumberInput(text.substr(comma + 1));
    // If either half is not a number, nothing is returned, and RunGauss reports the whole text as
    // an unknown ellipsoid.
    if (a.kind != core::NumberKind::Whole || invF.kind != core::NumberKind::Whole)
        return std::nullopt;
    return zbxt_calc::Ellipsoid{a.value, invF.value};
}

} // namespace

// Checks the options, builds one Projector, then projects every record of the input table. Output
// is written only when no record failed. It returns kUsage for option errors, kFault for input or
// per-point faults, and otherwise WriteOutput's result.
int RunGauss(const std::vector<std::string> &args, Context &ctx) {
    static constexpr OptionRule kRules[] = {
        {"--forward"},
        {"--inverse"},
        {"--ellipsoid", true},
        {"--cm", true},
        {"--zone-width", true},
        {"--zone-prefix"},
        {"--false-easting", true},
        {"--k0", true},
        {"--dms"},
        {"--decimals", true},
        {"-o", true},
    };
    std::string error;
    const auto options = ParseOptions(args, kRules, error);
    if (!options)
        return UsageError(ctx, error, kGaussUsage);
    // Comparing the two Has results requires exactly one of them: giving both or neither is
    // rejected.
    if (options->Has("--forward") == options->Has("--inverse"))
        return UsageError(ctx, "需要 --forward 或 --inverse 之一", kGaussUsage);
    // Likewise exactly one way of choosing the central meridian must be given.
    if (options->Has("--cm") == options->Has("--zone-width"))
        return UsageError(ctx, "需要 --cm 或 --zone-width 之一", kGaussUsage);
    if (options->Positional().size() != 1)
        return UsageError(ctx, "需要一个输入文件（- 为标准输入）", kGaussUsage);
    const std::string *ellipsoidText = options->Value("--ellipsoid");
    if (ellipsoidText == nullptr)
        return UsageError(ctx, "缺少 --ellipsoid", kGaussUsage);
    const auto ellipsoid = EllipsoidOption(*ellipsoidText);
    if (!ellipsoid)
        return UsageError(ctx, "不认识的椭球：" + *ellipsoidText, kGaussUsage);
    // Decimals has already printed its own usage error, so only the exit code remains.
    const auto decimals = Decimals(*options, ctx, kGaussUsage);
    if (!decimals)
        return kUsage;

    zbxt_calc::ProjectionSetup setup;
    setup.ellipsoid = *ellipsoid;
    setup.zonePrefix = options->Has("--zone-prefix");
    // The width is compared as text, so "3.0" or "06" is rejected.
    if (const std::string *width = options->Value("--zone-width")) {
        if (*width == "3")
            setup.rule = zbxt_calc::MeridianRule::Zone3;
        else if (*width == "6")
            setup.rule = zbxt_calc::MeridianRule::Zone6;
        else
            return UsageError(ctx, "--zone-width 应为 3 或 6：" + *width, kGaussUsage);
    } else {
        // With --cm, every point uses the typed meridian instead of one derived per point from its
        // zone.
        setup.rule = zbxt_calc::MeridianRule::Typed;
    }
    // Each later option is read only if the earlier one succeeded, and a failure passes through as
    // nullopt. One check of k0 therefore covers all three and at most one usage error is printed.
    // When --zone-width is used, --cm is absent and defaults to 0.
    const auto cm = OptionNumber(*options, "--cm", 0, ctx);
    const auto falseEasting = cm ? OptionNumber(*options, "--false-easting", 500000, ctx) : cm;
    const auto k0 = falseEasting ? OptionNumber(*options, "--k0", 1, ctx) : falseEasting;
    if (!k0)
        return kUsage;
    setup.centralMeridian = *cm;
    setup.falseEasting = *falseEasting;
    setup.k0 = *k0;
    // Make's fault comes from the option values, so it is reported as a usage error with the usage
    // text.
    const auto made = zbxt_calc::Projector::Make(setup);
    if (const auto *fault = core::FaultOf(made))
        return UsageError(ctx, zbxt_calc::MessageOf(*fault), kGaussUsage);
    const zbxt_calc::Projector &projector = *core::ResultOf(made);

    // Fields 1 and 2 are the two coordinates after the name. The table is read only after every
    // option check, so a bad option never consumes standard input.
    const auto table = ReadTable(options->Positional().front(), ctx, {1, 2});
    if (!table)
        return kFault;
    const bool forward = options->Has("--forward");
    const bool dms = options->Has("--dms");
    const int n = *decimals;
    // With --dms, angles use n decimals of seconds; otherwise decimal degrees use n + 5 decimals,
    // for example 9 when n is 4.
    const auto angle = [&](double degrees) {
        return dms ? zbxt_calc::DegreesToDms(degrees, n) : Fixed(degrees, n + 5);
    };
    CsvWriter csv(forward ? std::vector<std::string>{"name", "x", "y", "convergence", "scale"}
                          : std::vector<std::string>{"name", "B", "L", "convergence", "scale"});
    // A faulty record is reported and skipped, so every bad record is told before the run fails.
    bool anyFault = false;
    for (const Record &record : table->records) {
        std::array<double, 2> in{};
        bool ok = true;
        // Each field must first read as a plain number through NumberField, even in dms mode.
        // DmsToDegrees then reinterprets the same text, so "30.3000" becomes 30.5 degrees.
        for (std::size_t c = 1; c <= 2 && ok; ++c) {
            const auto v = NumberField(ctx, *table, record, c);
            if (!v) {
                ok = false;
                break;
            }
            in[c - 1] = *v;
            // Only forward input is angular. Inverse input is x, y in metres, so --dms affects
            // only the inverse output.
            if (forward && dms) {
                const auto d = zbxt_calc::DmsToDegrees(record.fields[c]);
                if (!d) {
                    RecordFault(ctx, *table, record,
                                "第 " + std::to_string(c + 1) + " 个数据不是“度.分秒”形式的角度");
                    ok = false;
                    break;
                }
                in[c - 1] = *d;
            }
        }
        if (!ok) {
            anyFault = true;
            continue;
        }
        const std::string &name = record.fields.front();
        if (forward) {
            // in[0] is B and in[1] is L, both in decimal degrees by this point.
            const auto p = projector.Forward(in[0], in[1]);
            if (const auto *fault = core::FaultOf(p)) {
                RecordFault(ctx, *table, record, zbxt_calc::MessageOf(*fault));
                anyFault = true;
                continue;
            }
            const auto &q = *core::ResultOf(p);
            // The scale gets n + 6 decimals, so 10 with the default of 4.
            csv.Row(
                {name, Fixed(q.x, n), Fixed(q.y, n), angle(q.convergence), Fixed(q.scale, n + 6)});
        } else {
            // in[0] is x (north) and in[1] is y (east), taken as given, including any zone prefix
            // on y.
            const auto g = projector.Inverse(in[0], in[1]);
            if (const auto *fault = core::FaultOf(g)) {
                RecordFault(ctx, *table, record, zbxt_calc::MessageOf(*fault));
                anyFault = true;
                continue;
            }
            const auto &q = *core::ResultOf(g);
            csv.Row({name, angle(q.B), angle(q.L), angle(q.convergence), Fixed(q.scale, n + 6)});
        }
    }
    // If any record failed, nothing is written, not even the rows that succeeded.
    if (anyFault)
        return kFault;
    return WriteOutput(*options, csv.Text(), ctx);
}

} // namespace cli
