// hoverlance: starts the game in a window, or headless from a script.
int main() {
    return 0;
}
