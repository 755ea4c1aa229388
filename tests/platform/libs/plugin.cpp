// A test plug-in whose dependency is found only in its own directory.
extern "C" int DependencyValue();
extern "C" int PluginValue() { return DependencyValue() + 1; }
