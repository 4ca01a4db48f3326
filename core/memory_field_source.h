// memory_field_source: a data file held in memory as a field source, for the command line
// (which reads its files whole), the fuzz targets and the benchmarks, none of which may need the
// user-interface toolkit. It splits lines and fields exactly as platform::TextReader does (the
// textreader fuzz target checks that against the reader itself), over UTF-8 text such as
// core::DecodeToUtf8 makes of a file's bytes.
#pragma once

#include "core/field_source.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class MemoryFieldSource : public FieldSource {
public:
    // `text` is already decoded (UTF-8). Every separator the reader knows is ASCII, and no byte
    // of a multi-byte UTF-8 character is, so splitting bytes splits characters the same way.
    explicit MemoryFieldSource(std::string text) : text_(std::move(text)) {}

    bool AtEnd() const override { return pos_ >= text_.size(); }

    std::string ReadLine() override {
        const std::size_t lineFeed = text_.find('\n', pos_);
        std::size_t end = lineFeed == std::string::npos ? text_.size() : lineFeed;
        const std::size_t next = lineFeed == std::string::npos ? text_.size() : lineFeed + 1;
        if (end > pos_ && text_[end - 1] == '\r')
            --end;
        std::string line = pos_ < end ? text_.substr(pos_, end - pos_) : std::string();
        pos_ = next;
        return line;
    }

    std::string ReadField() override {
        const std::size_t size = text_.size();
        while (pos_ < size && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        if (pos_ >= size)
            return std::string();
        if (text_[pos_] == '"') {
            const std::size_t start = pos_ + 1;
            const std::size_t close = text_.find('"', start);
            const std::size_t end = close == std::string::npos ? size : close;
            std::string field = text_.substr(start, end - start);
            pos_ = end;
            if (pos_ < size)
                SkipPastSeparator();
            return field;
        }
        const std::size_t start = pos_;
        while (pos_ < size && text_[pos_] != ',' && text_[pos_] != '\n')
            ++pos_;
        std::size_t end = pos_;
        if (end > start && text_[end - 1] == '\r')
            --end;
        if (pos_ < size)
            ++pos_;
        return text_.substr(start, end - start);
    }

    void SkipBlankLines() override {
        const std::size_t size = text_.size();
        if (pos_ > 0 && pos_ < size && text_[pos_ - 1] != '\n')
            return;
        while (pos_ < size) {
            std::size_t end = pos_;
            while (end < size && (text_[end] == ' ' || text_[end] == '\t' || text_[end] == '\r'))
                ++end;
            if (end < size && text_[end] != '\n')
                return;
            pos_ = end < size ? end + 1 : size;
        }
    }

    std::size_t LinesAhead() const override {
        if (AtEnd())
            return 0;
        const std::string_view rest = std::string_view(text_).substr(pos_);
        return static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) +
               (rest.back() == '\n' ? 0 : 1);
    }

private:
    void SkipPastSeparator() {
        const std::size_t size = text_.size();
        while (pos_ < size && text_[pos_] != ',' && text_[pos_] != '\n')
            ++pos_;
        if (pos_ < size)
            ++pos_;
    }

    std::string text_;
    std::size_t pos_ = 0;
};

} // namespace core
