// Default options of the sanitizer builds (TRACTOR_SANITIZE), compiled into
// every program of such a build so that ctest, the game a test starts and a
// manual run behave alike. Options set in the environment still win.

extern "C" {

// Stop at the first problem, with a stack: a report scrolled past in a long
// test log is a report nobody reads.
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:halt_on_error=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks of the system libraries the game loads (fontconfig's caches, the GL
// driver, D-Bus, ALSA) are theirs, not ours: suppressed by name in lsan.supp.
const char* __lsan_default_options() { return "suppressions=" TRACTOR_SANITIZER_DIR "/lsan.supp:print_suppressions=0"; }

const char* __tsan_default_options() {
  return "halt_on_error=1:second_deadlock_stack=1:suppressions=" TRACTOR_SANITIZER_DIR "/tsan.supp";
}

// Libraries unloaded before the leak check at exit (the GL driver goes
// when the display closes) leave their leaks as "<unknown module>", which
// no suppression can name. Sanitizer builds keep every library loaded
// instead; the memory goes back at exit either way.
int dlclose(void*) { return 0; }

}  // extern "C"
