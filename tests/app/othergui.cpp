// A windows module of another build: it says so, and would print nothing and succeed if it were
// called anyway.

extern "C" __attribute__((visibility("default"))) const char* masuwaku_guibuild() {
    return "0.9/1";
}

extern "C" __attribute__((visibility("default"))) int masuwaku_print(int, char**, void*) {
    return 0;
}
