#pragma once
// Which paths join two tiles. Both rules allow at most two turns through empty positions.
//   inside  the path stays inside the 19 x 11 grid;
//   ring    the path may also run along the one ring of positions just outside it
//           (columns 0 and 20, rows 0 and 12), which never hold a tile.
enum class LinkRule { inside, ring };
