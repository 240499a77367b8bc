// Entry point: parses the command line and runs the game windowed, headless or under automation.
int main() { return 0; }
