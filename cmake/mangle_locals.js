// Shortens the local names of a program's JavaScript as emcc wrote it: the
// parameters and variables inside its functions.  emcc shortens them only
// through Closure Compiler, which Debian's Emscripten does not bring (and
// Debian's own is too old for it); this does it with the parser and the
// printer emcc's own JavaScript optimiser uses (acorn, and the terser in
// Emscripten's third_party/).  The top-level names (Module, the runtime's
// and the libraries' objects, which index.html and the program share) and
// every property are kept; a scope with eval or with keeps its names.
//
//   node cmake/mangle_locals.js EMSCRIPTEN_ROOT FILE.js     (FILE.js rewritten)
'use strict';
const fs = require('fs');
const path = require('path');

const [root, file] = process.argv.slice(2);
if (!root || !file) {
  console.error('usage: node mangle_locals.js EMSCRIPTEN_ROOT FILE.js');
  process.exit(2);
}
const terser = require(path.join(root, 'third_party', 'terser'));
let acorn;
try {
  acorn = require('acorn');
} catch (e) {
  acorn = require('/usr/share/nodejs/acorn');  // Debian's, as emcc's optimiser finds it
}

const source = fs.readFileSync(file, 'utf8');
const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(source, {ecmaVersion: 2020}));
tree.figure_out_scope({});
tree.compute_char_frequency({});
tree.mangle_names({toplevel: false});
fs.writeFileSync(file, tree.print_to_string({beautify: false}) + '\n');
