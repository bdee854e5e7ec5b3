#pragma once
// `pixanto-cli shape [--direction D] FILE.shp`: reads a shape file and prints
// what the editor's listing panes show once it is loaded.

// argv[0] is "shape"; returns the exit status (0, 1 on a file error, 2 on usage).
int RunShapeCommand(int argc, char** argv);
