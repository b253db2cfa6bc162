#pragma once
// A one-line progress display on standard error, shown only when standard
// error is a terminal, so that redirected output stays clean.

#include <cstddef>
#include <string>

namespace rbsolve {

class Progress {
public:
    explicit Progress(std::string label);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::size_t done, std::size_t total);

private:
    std::string label_;
    bool enabled_;
    bool shown_ = false;
};

} // namespace rbsolve
