#pragma once

// Ends the process at once with the given status. Buffered output is flushed first; destructors and
// exit handlers are skipped, because an authentication task may still be running and using them.
[[noreturn]] void endProcess(int status);
