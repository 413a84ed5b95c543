#pragma once
// The game's log on the terminal without the rich-text markup of its lines ("<color=#00FFFF> ...
// </color>" is for a console that draws it); a --log file keeps every line as written.

/// Routes standard error's copy of the log through the markup filter, for the rest of the run.
void ShowPlainLogOnTerminal();
