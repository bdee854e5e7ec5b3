// Mouse strokes on the grid view with the five drawing tools.
#include "editor/strokes.h"

namespace glyph {

namespace {

std::optional<PointNodeType> ActiveCellAt(const TMyDraw& draw, int x, int y) {
  const TMyDraw::Cell cell = draw.CellAt(x, y);
  if (!draw.InActiveArea(cell.Col, cell.Row)) return std::nullopt;
  PointNodeType node;
  node.Col = cell.Col;
  node.Row = cell.Row;
  return node;
}

// The pen and the eraser join the last cell to the new one with the line
// tool's cells, so a stroke has no holes however fast the mouse moves.
template <typename Apply>
void JoinCells(const TMyDraw& draw, const PointNodeType& from, const PointNodeType& to,
               Apply apply) {
  for (const TMyDraw::Cell& cell : LineCells(from, to))
    if (draw.InActiveArea(cell.Col, cell.Row)) apply(cell.Col, cell.Row);
}

}  // namespace

bool StrokePress(TMyDraw& draw, TStrokeState& stroke, std::uint8_t toolType, TColor color,
                 int x, int y) {
  std::optional<PointNodeType> start = ActiveCellAt(draw, x, y);
  if (!start) return false;
  stroke.MouseIsDown = true;
  stroke.LastNode.emplace();
  stroke.LastNode->Col = start->Col;
  stroke.LastNode->Row = start->Row;
  stroke.StartNode = std::move(start);
  draw.LightDot(stroke.StartNode->Col, stroke.StartNode->Row, color);
  if (toolType == dtEraser) draw.EraseDot(stroke.StartNode->Col, stroke.StartNode->Row);
  return true;
}

void StrokeMove(TMyDraw& draw, TStrokeState& stroke, std::uint8_t toolType, TColor color,
                int x, int y) {
  if (!stroke.MouseIsDown || !stroke.StartNode || !stroke.LastNode) return;
  std::optional<PointNodeType> p = ActiveCellAt(draw, x, y);
  if (!p) return;
  if (p->Col == stroke.LastNode->Col && p->Row == stroke.LastNode->Row) return;

  const PointNodeType& start = *stroke.StartNode;
  switch (toolType) {
    case dtPen:
      JoinCells(draw, *stroke.LastNode, *p,
                [&](int col, int row) { draw.LightDot(col, row, color); });
      break;
    case dtLine: draw.PreviewLine(start, *p, color); break;
    case dtRectangle: draw.PreviewRectangle(start, *p, color); break;
    case dtEllipse:
      draw.PreviewEllipse(start, *p, color);
      draw.EraseDot(start.Col, start.Row);
      break;
    case dtEraser:
      JoinCells(draw, *stroke.LastNode, *p, [&](int col, int row) { draw.EraseDot(col, row); });
      break;
    default: break;
  }
  stroke.LastNode = std::move(p);
}

void StrokeRelease(TMyDraw& draw, TStrokeState& stroke) {
  stroke.MouseIsDown = false;
  stroke.StartNode.reset();
  stroke.LastNode.reset();
  draw.DiscardPreview();
  draw.UpdateListings();
}

}  // namespace glyph
