// The program's entry: nothing runs at load; the page creates and starts the engine once its
// fonts and files are ready (web_exports.cpp).
int main() { return 0; }
