// A library that the test plug-in needs, lying beside it.
extern "C" int DependencyValue() { return 41; }
