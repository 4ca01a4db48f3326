// align: the design alignment from a JD table: point lists converted between chainage and
// coordinates both ways, and stake-out tables, through the same alignment as xlsj.
#include "cli/jobs.h"

#include "core/number_input.h"
#include "route/alignment.h"
#include "route/xlsj_calc.h"

#include <ostream>

namespace cli {

// Written after each usage error of RunAlign, below the message; the three mode options it lists
// are the ones RunAlign requires exactly one of.
const std::string_view kAlignUsage =
    "用法：vantrel-cli align --jd JD.csv [--start CHAINAGE] [--break \"K1+234.5=K1+230\"]...\n"
    "                        [--profile PROFILE.csv] [--decimals N]\n"
    "                        (--to-xy IN | --to-chainage IN | --stakes SPACING) [-o OUT]\n"
    "  --jd FILE        交点表 name,x,y,R,Ls1,Ls2（首行起点、末行终点；Ls2 空时同 Ls1）\n"
    "  --start C        起点里程（可写 K0+000），默认 0\n"
    "  --break A=B      断链：里程 A 处改记为 B，可多次给出，按线路前进次序\n"
    "  --profile FILE   纵断面变坡点 chainage,elevation[,R]\n"
    "  --to-xy IN       chainage[,offset] → chainage,offset,x,y,azimuth[,elevation]\n"
    "  --to-chainage IN name,x,y[,h] → name,chainage,offset[,dh]（dh = h - 设计高程）\n"
    "  --stakes S       逐桩坐标：每 S 米一桩及全部主点 → chainage,x,y,azimuth,kind\n"
    "  偏距右正（面向里程增加方向）；方位角自 X 轴（北）顺时针，度；\n"
    "  输出里程为断链后的米数；线路范围以外的点字段留空并在标准错误上说明\n";

namespace {

// The design from the JD file, the options and the profile file; nothing after the faults
// have been told.
std::optional<alignment::Alignment> Load(const Options &options, Context &ctx) {
    // Columns 1 and 2 (x, y) decide the header: a first line "name,x,y,R" is skipped because "x"
    // is no number, while "JD1,100,200" is kept, since the name column is never tested.
    const auto jdTable = ReadTable(*options.Value("--jd"), ctx, {1, 2});
    if (!jdTable)
        return std::nullopt;
    alignment::Design design;
    bool ok = true;
    for (const Record &r : jdTable->records) {
        alignment::Jd j;
        j.name = r.fields.empty() ? "" : r.fields[0];
        if (j.name.empty())
            j.name = "第" + std::to_string(r.line) + "行";
        const auto X = NumberField(ctx, *jdTable, r, 1);
        const auto Y = NumberField(ctx, *jdTable, r, 2);
        // R and Ls1 default to 0 when empty; Ls2 defaults to Ls1, so "JD2,100,200,500,60" gets Ls2
        // = 60.
        const auto R = NumberField(ctx, *jdTable, r, 3, 0.0);
        const auto Ls1 = NumberField(ctx, *jdTable, r, 4, 0.0);
        const auto Ls2 = NumberField(ctx, *jdTable, r, 5, Ls1.value_or(0));
        // Every field of the row is read before this check, so each bad field is told; the row is
        // dropped and reading goes on, so all faulty lines of the file are reported in one run.
        if (!X || !Y || !R || !Ls1 || !Ls2) {
            ok = false;
            continue;
        }
        j.X = *X;
        j.Y = *Y;
        j.R = *R;
        j.Ls1 = *Ls1;
        j.Ls2 = *Ls2;
        design.jds.push_back(j);
    }
    if (const std::string *start = options.Value("--start")) {
        // Full-width digits and signs are turned into ASCII first, so "Ｋ１＋２００" reads as K1+200; a
        // bad start ends loading at once.
        const std::optional<double> c = core::ParseChainage(core::NormalizeNumberText(*start));
        if (!c) {
            ctx.err << "vantrel-cli: 起点里程不是里程：" << *start << '\n';
            return std::nullopt;
        }
        design.startChainage = *c;
    }
    // Breaks stay in the order given, which the usage text asks to be the order along the line.
    for (const std::string &text : options.Values("--break")) {
        const auto b = xlsj_calc::ParseBreak(core::NormalizeNumberText(text));
        if (!b) {
            ctx.err << "vantrel-cli: 断链应写成 K1+234.5=K1+230 的形式：" << text << '\n';
            return std::nullopt;
        }
        design.breaks.push_back(*b);
    }
    std::optional<Table> profileTable;
    if (const std::string *path = options.Value("--profile")) {
        // Column 0 counts as numeric for the header test because ReadTable also accepts a chainage
        // there, so "K0+000,30.5" is data and "chainage,elevation" is a header.
        profileTable = ReadTable(*path, ctx, {0, 1, 2});
        if (!profileTable)
            return std::nullopt;
        for (const Record &r : profileTable->records) {
            const auto c = ChainageField(ctx, *profileTable, r, 0);
            const auto H = NumberField(ctx, *profileTable, r, 1);
            const auto R = NumberField(ctx, *profileTable, r, 2, 0.0);
            if (!c || !H || !R) {
                ok = false;
                continue;
            }
            design.profile.push_back({*c, *H, *R});
        }
    }
    // Checked only after both files are read, so faults in the JD file and in the profile file are
    // all told before giving up.
    if (!ok)
        return std::nullopt;
    auto built = alignment::Build(design);
    // FaultOf yields a pointer only when Build failed; otherwise the variant holds the Alignment
    // taken at the end.
    if (const alignment::Fault *f = core::FaultOf(built)) {
        const std::string message = alignment::MessageOf(*f);
        // A fault at a JD is told at its line of the JD file.
        for (const Record &r : jdTable->records)
            if (!r.fields.empty() && r.fields[0] == f->where) {
                RecordFault(ctx, *jdTable, r, message);
                return std::nullopt;
            }
        ctx.err << "vantrel-cli: " << message << '\n';
        return std::nullopt;
    }
    return std::move(*std::get_if<alignment::Alignment>(&built));
}

// Says on standard error that a line's point lies off the alignment.
void Outside(Context &ctx, const Table &table, const Record &record, const std::string &what) {
    // Same form as RecordFault, so off-alignment lines read like field faults but do not stop the
    // job.
    ctx.err << table.source << " 第 " << record.line << " 行：" << what
            << " 不在线路范围内，结果留空\n";
}

} // namespace

int RunAlign(const std::vector<std::string> &args, Context &ctx) {
    // Every option takes a value; only --break may be repeated, so a second --jd is a usage error.
    static constexpr OptionRule kRules[] = {
        {"--jd", true},          {"--start", true},    {"--break", true, true},
        {"--profile", true},     {"--decimals", true}, {"--to-xy", true},
        {"--to-chainage", true}, {"--stakes", true},   {"-o", true}};
    std::string error;
    const auto options = ParseOptions(args, kRules, error);
    if (!options)
        return UsageError(ctx, error, kAlignUsage);
    // All input comes through options, so any bare argument, even "-", is refused.
    if (!options->Positional().empty())
        return UsageError(ctx, "多余的参数：" + options->Positional().front(), kAlignUsage);
    if (!options->Has("--jd"))
        return UsageError(ctx, "缺少 --jd 交点文件", kAlignUsage);
    const int modes = int(options->Has("--to-xy")) + int(options->Has("--to-chainage")) +
                      int(options->Has("--stakes"));
    if (modes != 1)
        return UsageError(ctx, "--to-xy、--to-chainage 和 --stakes 须给出且只给出一个",
                          kAlignUsage);
    // Decimals has already written the usage error, so only the status is returned.
    const std::optional<int> decimals = Decimals(*options, ctx, kAlignUsage);
    if (!decimals)
        return kUsage;
    const int n = *decimals;
    std::optional<double> spacing;
    if (const std::string *text = options->Value("--stakes")) {
        const core::NumberInput s = core::ReadNumberInput(*text);
        // The negated test also refuses NaN; a spacing of 0 or below, or text that ReadNumberInput
        // does not class as Whole, is a usage error.
        if (s.kind != core::NumberKind::Whole || !(s.value > 0))
            return UsageError(ctx, "--stakes 应为大于 0 的桩距（米）：" + *text, kAlignUsage);
        spacing = s.value;
    }

    // The design is loaded only after the whole command line has passed, so usage errors never
    // wait on file reading.
    const std::optional<alignment::Alignment> a = Load(*options, ctx);
    if (!a)
        return kFault;

    if (spacing) {
        const auto stakes = alignment::Stakes(*a, *spacing);
        if (const alignment::Fault *f = core::FaultOf(stakes)) {
            ctx.err << "vantrel-cli: " << alignment::MessageOf(*f) << '\n';
            return kFault;
        }
        CsvWriter csv({"chainage", "x", "y", "azimuth", "kind"});
        for (const alignment::Stake &st : *core::ResultOf(stakes))
            csv.Row({Fixed(st.chainage, n), Fixed(st.centre.X, n), Fixed(st.centre.Y, n),
                     Fixed(st.centre.azimuth, n + 5), st.kind});
        return WriteOutput(*options, csv.Text(), ctx);
    }

    if (const std::string *in = options->Value("--to-xy")) {
        const auto table = ReadTable(*in, ctx, {0, 1});
        if (!table)
            return kFault;
        std::vector<std::string> header = {"chainage", "offset", "x", "y", "azimuth"};
        if (a->HasProfile())
            header.push_back("elevation");
        CsvWriter csv(header);
        bool ok = true;
        for (const Record &r : table->records) {
            const auto c = ChainageField(ctx, *table, r, 0);
            // An empty offset means 0, so a line holding only "K1+200" gives the centre-line
            // point.
            const auto offset = NumberField(ctx, *table, r, 1, 0.0);
            if (!c || !offset) {
                ok = false;
                continue;
            }
            std::vector<std::string> row = {Fixed(*c, n), Fixed(*offset, n)};
            if (const auto p = alignment::ToXY(*a, *c, *offset)) {
                row.push_back(Fixed(p->point.X, n));
                row.push_back(Fixed(p->point.Y, n));
                row.push_back(Fixed(p->point.azimuth, n + 5));
                if (a->HasProfile())
                    row.push_back(p->elevation ? Fixed(*p->elevation, n) : "");
            } else {
                Outside(ctx, *table, r, "里程 " + core::ChainageText(*c, 3));
                // A point off the line keeps its chainage and offset; the rest is padded with
                // empty fields to the header's width, e.g. 2 fields become 5, or 6 with a profile.
                row.resize(header.size());
            }
            csv.Row(row);
        }
        // One bad input row withholds the whole output, even though the other rows were computed.
        if (!ok)
            return kFault;
        return WriteOutput(*options, csv.Text(), ctx);
    }

    // Column 0 is the point name and is not tested, so names such as "P1" never make the first
    // line a header.
    const auto table = ReadTable(*options->Value("--to-chainage"), ctx, {1, 2, 3});
    if (!table)
        return kFault;
    std::vector<std::string> header = {"name", "chainage", "offset"};
    if (a->HasProfile())
        header.push_back("dh");
    CsvWriter csv(header);
    bool ok = true;
    for (const Record &r : table->records) {
        const std::string name = r.fields.empty() ? "" : r.fields[0];
        const auto X = NumberField(ctx, *table, r, 1);
        const auto Y = NumberField(ctx, *table, r, 2);
        const bool hasH = r.fields.size() > 3 && !r.fields[3].empty();
        // An empty fourth field means no height: ToChainage gets nothing and the dh column stays
        // empty for that point.
        const auto H = hasH ? NumberField(ctx, *table, r, 3) : std::optional<double>();
        if (!X || !Y || (hasH && !H)) {
            ok = false;
            continue;
        }
        std::vector<std::string> row = {name};
        if (const auto l = alignment::ToChainage(*a, *X, *Y, H)) {
            row.push_back(Fixed(l->chainage, n));
            row.push_back(Fixed(l->offset, n));
            if (a->HasProfile())
                row.push_back(l->dh ? Fixed(*l->dh, n) : "");
        } else {
            Outside(ctx, *table, r, "点 " + name);
            row.resize(header.size());
        }
        csv.Row(row);
    }
    // As for --to-xy: any faulty row means no output and exit status kFault.
    if (!ok)
        return kFault;
    return WriteOutput(*options, csv.Text(), ctx);
}

} // namespace cli
