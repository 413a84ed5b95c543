#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// A one-line progress bar redrawn in place. It draws only when its stream is the process's standard
// error and that is a terminal, so pipes, files and tests see nothing of it.
class ProgressBar {
public:
    explicit ProgressBar(std::ostream& err);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    bool Enabled() const { return m_Enabled; }
    // Redraws the bar: "label [#####.....] done/total".
    void Show(const std::string& label, std::int64_t done, std::int64_t total);
    // Clears the line, if anything was drawn.
    void Finish();

private:
    std::ostream& m_Err;
    bool m_Enabled = false;
    bool m_Drawn = false;
};
