// Placeholder replaced by the script player.
int main() { return 2; }
