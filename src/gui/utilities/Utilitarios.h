#pragma once
// Hand-over to the maintenance windows: the main window opens them through
// these calls, without knowing their classes.

class QWidget;

namespace kova {

void AbreBackup(QWidget *parent);       // "Cópia de Segurança (Gravar)"
void AbreRestauracao(QWidget *parent);  // "Restaurar Cópia de Segurança "
void AbreIndexacao(QWidget *parent);    // "Indexar Arquivos"
void AbrePesquisa(QWidget *parent);     // "Pesquisa de Satisfação"
void AbreConfiguracaoBanco(QWidget *parent);   // "Configuração do Banco de Dados"

}  // namespace kova
