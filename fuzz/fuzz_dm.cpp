// fuzz_dm: the portal file reader, the two ring fits and the worksheet over any file, as the dm
// window reads and computes it.
#include "core/memory_field_source.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "tunnel/dm_calc.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    core::MemoryFieldSource source(*text);
    dm_calc::PointTable table{};
    const dm_calc::PortalRead read = dm_calc::ReadPortal(source, table);
    FUZZ_CHECK(read.records.size() <= dm_calc::kPoints);
    // Fewer than six records is always told; a file that is not told about was read whole.
    if (read.records.size() < dm_calc::kPoints)
        FUZZ_CHECK(read.fault.has_value());
    if (!read.fault)
        FUZZ_CHECK(source.AtEnd());
    for (const dm_calc::Record &record : read.records)
        for (const std::string &field : record)
            if (fuzz::IsUtf8(*text))
                FUZZ_CHECK(fuzz::IsUtf8(field));

    const dm_calc::Outcome<dm_calc::Centres> centres = dm_calc::ComputeCentres(table);
    const auto *boxes = std::get_if<dm_calc::Centres>(&centres);
    if (boxes == nullptr)
        return 0;
    // The result boxes show figures, never "inf" or "nan".
    for (const auto *ring : {&boxes->first, &boxes->second})
        for (const std::string &box : *ring) {
            const std::optional<double> v = core::ParseNumberStrict(box);
            FUZZ_CHECK(v.has_value() && std::isfinite(*v));
        }

    std::vector<dm_calc::Record> grid{{"点号", "X", "Y", "Z"}};
    grid.insert(grid.end(), read.records.begin(), read.records.end());
    const auto cells = dm_calc::WorksheetCells(grid, boxes->first, boxes->second);
    if (const auto *sheet = std::get_if<std::vector<dm_calc::Cell>>(&cells)) {
        const int n = static_cast<int>(grid.size());
        for (const dm_calc::Cell &cell : *sheet) {
            FUZZ_CHECK(cell.row >= 1 && cell.column >= 1 && cell.column <= 4);
            // Below the copied grid and the box texts stand the means: figures only.
            if ((cell.row == n + 9 && cell.column >= 2) ||
                (cell.row == n + 10 && cell.column == 2)) {
                const std::optional<double> v = core::ParseNumberStrict(cell.text);
                FUZZ_CHECK(v.has_value() && std::isfinite(*v));
            }
        }
    }
    return 0;
}
