// Linked into every executable of the sanitizer build only. LeakSanitizer checks for leaks at exit,
// after SDL has unloaded the GL drivers it opened; frames in an unloaded library have no name, so
// their long-lived allocations show up as leaks that no suppression can match. Keeping every
// library loaded until exit leaves that memory reachable and the names resolvable.
extern "C" int dlclose(void*) { return 0; }
