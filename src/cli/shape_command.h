#pragma once
// `pixanto-cli shape [--direction D] FILE.shp`: loads a shape file into the
// editor and prints what its listing panes would show.

// argv[0] is "shape"; returns the exit status (0, 1 on a file error, 2 on usage).
int RunShapeCommand(int argc, char** argv);
