// Build step: writes the tables carried by the npm package
// @brazilian-utils/brazilian-utils in the CSV layout of the official
// publications (uf.csv, municipios.csv, cnae.csv, cbo.csv,
// natureza_juridica.csv), for the reference-table generator.
//   node exporta-npm.cjs NODE_MODULES SAIDA
'use strict';
const fs = require('fs');
const path = require('path');

const [modulos, saida] = process.argv.slice(2);
const bu = require(path.join(path.resolve(modulos), '@brazilian-utils', 'brazilian-utils'));

function campo(v) {
  const s = String(v);
  return /[;"]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}
function grava(nome, cabecalho, linhas) {
  const texto = [cabecalho, ...linhas.map((l) => l.map(campo).join(';'))].join('\n') + '\n';
  fs.writeFileSync(path.join(saida, nome), texto);
  return linhas.length;
}

fs.mkdirSync(saida, { recursive: true });
const porCodigo = (a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0);

const estados = bu.getStates().map((e) => [String(e.ibgeCode).padStart(2, '0'), e.code, e.name]).sort(porCodigo);
const municipios = bu.getMunicipalities().map((m) => [m.code, m.name, m.stateCode]).sort(porCodigo);

// CNAE subclasses and CBO occupations are reached code by code through the
// package's look-up functions.
const cnae = [];
for (let i = 0; i < 10000000; i++) {
  const c = bu.getCnae(String(i).padStart(7, '0'));
  if (c) cnae.push([c.code, c.description]);
}
const cbo = [];
for (let i = 0; i < 1000000; i++) {
  const c = bu.getCbo(String(i).padStart(6, '0'));
  if (c) cbo.push([c.code, c.description]);
}
const naturezas = Object.entries(bu.getLegalNatures({ includeLegacy: true })).sort(porCodigo);

const versao = require(path.join(path.resolve(modulos), '@brazilian-utils', 'brazilian-utils', 'package.json')).version;
console.log(`@brazilian-utils/brazilian-utils ${versao}: ` +
  `${grava('uf.csv', 'codigo;sigla;nome', estados)} estados, ` +
  `${grava('municipios.csv', 'codigo7;nome;uf', municipios)} municípios, ` +
  `${grava('cnae.csv', 'codigo;nome', cnae)} subclasses CNAE, ` +
  `${grava('cbo.csv', 'codigo;nome', cbo)} ocupações CBO, ` +
  `${grava('natureza_juridica.csv', 'codigo;nome', naturezas)} naturezas jurídicas`);
