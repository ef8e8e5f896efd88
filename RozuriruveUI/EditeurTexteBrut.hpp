#pragma once

class QTextEdit;

namespace RozuriruveUI {

/// Makes `editeur` the fields' plain-text editor: no rich text, no frame, no scroll bars, wrapping at its width,
/// Tab moving the focus, no document margin, showing what lies under it, and as tall as its width asks.
void preparerEditeurTexteBrut(QTextEdit& editeur);

} // namespace RozuriruveUI
