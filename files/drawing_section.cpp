#include "files/drawing_section.h"

TDrawing_Section Drawing_To_Section(const std::string& drawing, const TDxfOptions& options,
                                    TDataTexts texts) {
    TDxfImport imp = Import_Dxf(drawing, options);
    TDrawing_Section out;
    out.result = imp.result;
    out.open_x = imp.open_x;
    out.open_y = imp.open_y;
    texts.box_Xmin = imp.box.Xmin;
    texts.box_Ymin = imp.box.Ymin;
    texts.box_Xmax = imp.box.Xmax;
    texts.box_Ymax = imp.box.Ymax;
    // The bars move with the contour: Put_Dxf_Bars centres them on the
    // drawing's box, Centre_Section the contour and the box.
    if (!options.bars_layer.empty()) Put_Dxf_Bars(imp, texts);
    out.section.contour = std::move(imp.contour);
    Centre_Section(out.section.contour, texts);
    out.section.texts = std::move(texts);
    out.unread = std::move(imp.unread);
    return out;
}
