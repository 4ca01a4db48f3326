// sddm: position of built tunnel rings, the arithmetic behind the window.
#include "tunnel/sddm_calc.h"

#include "core/finite.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/numbers.h"

namespace sddm_calc {
namespace {

// Anything other than NotFinite is reported as collinear or coincident.
std::string FailureNote(const char *points, tunnel::RingFailure failure) {
    if (failure == tunnel::RingFailure::NotFinite)
        return std::string("点") + points + "坐标有误，无法计算";
    return std::string("点") + points + "共线或重合，无法计算";
}

} // namespace

std::string MessageOf(const Fault &fault) {
    switch (fault.kind) {
    case Kind::SectionCutShort:
        return "文件在断面“" + core::Quote40(fault.label) + "”的中途结束，该断面不完整，未计算。";
    case Kind::SectionNotFinite:
        return "断面“" + core::Quote40(fault.label) + "”：" + std::string(core::kNotFiniteMessage);
    case Kind::LabelTooLong:
        return "文件第 " + std::to_string(fault.line) + " 行的断面名称过长（超过 " +
               std::to_string(core::kMaxLabelCharacters) + " 个字符）：“" +
               core::Quote40(fault.label) + "”，从该断面起未计算。";
    case Kind::FieldNotANumber:
        return core::FieldNotANumberMessage(fault.line, fault.field);
    case Kind::NoUsableData:
        return std::string(core::kNoUsableDataMessage);
    }
    return "";
}

// Two lines ended by CR LF, matching the line ends of SectionLine.
std::string ReportHead() {
    return "        ＝＝＝＝盾构隧道断面结果＝＝＝＝\r\n"
           "里程     X                Y                Z              R\r\n";
}

// Both fits are computed before either is checked; a failed fit still gives a report line, with a
// note naming ring 1 before ring 2. Only a non-finite mean is a fault.
Outcome<std::string> SectionLine(const std::string &label,
                                 const std::array<tunnel::Point3, 6> &points) {
    std::string line = label + "     ";
    const tunnel::RingResult first = tunnel::RingCentre3(points[0], points[2], points[4]);
    const tunnel::RingResult second = tunnel::RingCentre3(points[1], points[3], points[5]);
    if (!first.fit)
        return line + FailureNote("1、3、5", first.failure) + "\r\n";
    if (!second.fit)
        return line + FailureNote("2、4、6", second.failure) + "\r\n";
    const tunnel::RingFit &a = *first.fit;
    const tunnel::RingFit &b = *second.fit;
    // For example, ring radii 3.000 and 3.004 give a reported R of 3.002.
    const std::array<double, 4> means = {(a.Xc + b.Xc) / 2, (a.Yc + b.Yc) / 2, (a.Zc + b.Zc) / 2,
                                         (a.R + b.R) / 2};
    if (!core::AllFinite(means))
        return Fault{Kind::SectionNotFinite, label};
    // Five blanks follow the label and seven separate the values.
    for (std::size_t i = 0; i < means.size(); ++i) {
        if (i > 0)
            line += "       ";
        line += core::FormatMask(means[i], kMask);
    }
    line += "\r\n";
    return line;
}

SectionsRead ReadSections(core::FieldSource &file) {
    SectionsRead read;
    core::FieldPosition position;
    // The first coordinate with no number in it; the reading goes on to tell a slip in a section
    // file from a file of another kind, but computes nothing more.
    std::optional<Fault> numberFault;
    // A count over the whole file, used after reading to tell a file of another kind (no usable
    // point at all) from a slip.
    long long usable = 0; // points with a number in each coordinate

    while (!file.AtEnd()) {
        const long labelLine = file.Line();
        const std::string label = file.ReadLine();
        // Blank lines where a label is expected are skipped.
        if (core::IsBlank(label))
            continue;
        if (core::CharacterCount(label) > core::kMaxLabelCharacters) {
            read.fault = Fault{Kind::LabelTooLong, core::Quote40(label), labelLine};
            break;
        }
        // Six points of four fields each (label, X, Y, Z) follow the section label.
        std::array<tunnel::Point3, 6> points;
        bool complete = true, numbers = true;
        for (tunnel::Point3 &p : points) {
            std::array<double, 4> fields{};
            bool pointNumbers = true;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // The file ending inside the section stops both loops; no line is made for it.
                if (file.AtEnd()) {
                    complete = false;
                    break;
                }
                position.Next(file);
                const std::string text = core::NormalizeNumberText(file.ReadField());
                // The point's label (the first field) is not read.
                if (i > 0 && core::FieldHoldsNoNumber(text)) {
                    // Only the first non-number in the file is kept; `numbers` becomes false for
                    // this section.
                    if (numbers && !numberFault)
                        numberFault =
                            Fault{Kind::FieldNotANumber, label, position.Line(), position.Field()};
                    numbers = pointNumbers = false;
                }
                fields[i] = core::ParseNumber(text);
            }
            if (!complete)
                break;
            usable += pointNumbers ? 1 : 0;
            p = {fields[1], fields[2], fields[3]};
        }
        if (!complete) {
            read.fault = Fault{Kind::SectionCutShort, label};
            break;
        }
        // Once any number fault has occurred, later sections are still read, to count usable
        // points, but are not computed.
        if (!numbers || numberFault)
            continue;
        const Outcome<std::string> line = SectionLine(label, points);
        if (const Fault *fault = core::FaultOf(line)) {
            read.fault = *fault;
            break;
        }
        read.lines += *core::ResultOf(line);
        // The report line always goes out, but only the first kMaxKeptSections sections are kept
        // for drawing; `sections` counts them all.
        if (read.sections < kMaxKeptSections)
            read.surveyed.push_back({label, points});
        ++read.sections;
    }
    // Nothing of a file with a coordinate that is not a number, or of a file that is not a
    // section file at all, is reported.
    if (numberFault || (usable == 0 && read.fault && read.fault->kind == Kind::LabelTooLong)) {
        read.lines.clear();
        read.sections = 0;
        read.fault = usable == 0 ? Fault{Kind::NoUsableData, {}} : *numberFault;
        read.refused = true;
    }
    return read;
}

} // namespace sddm_calc
